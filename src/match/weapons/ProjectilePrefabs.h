#pragma once
// The projectiles of the shipped weapons as prefabs of the effect pool, by the names the weapon data gives
// ("Pellet", "Bullet", "SniperRound"): a picture of the same sheet and a Projectile with its hit radius and
// flight habits.
namespace bb {

// Registers the projectile prefabs (safe to call more than once).
void RegisterProjectilePrefabs();

}  // namespace bb
