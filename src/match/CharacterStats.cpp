/*
 * Merges a hero's sheet row and its template look into the numbers a character starts with.
 */
#include "match/CharacterStats.h"

namespace bb {

CharacterStats StartingStats(const HeroStatData& row, int level, const shooter::CharacterData& look, bool localHuman) {
  CharacterStats stats;
  stats.maxHealth = localHuman ? row.HpAtLevel(level) : look.maxHealth;
  WeaponStats& weapon = stats.weapon;
  weapon.damage = row.AttackAtLevel(level);
  weapon.clipSize = row.ClipSize;
  weapon.rateOfFire = row.RateOfFire;
  weapon.clipReloadTime = row.ReloadTime;
  // Only one of the two projectile counts is taken from the row; the other keeps its default of 1,
  // so a Rifler with 3 projectiles fires bursts of 3 with one projectile per shot.
  switch (row.Hero) {
    case HeroType::ShotGunner: weapon.projectilesPerShot = row.Projectiles; break;
    case HeroType::Rifler: weapon.projectilesPerBurst = row.Projectiles; break;
    case HeroType::Sniper: break;
  }
  return stats;
}

}  // namespace bb
