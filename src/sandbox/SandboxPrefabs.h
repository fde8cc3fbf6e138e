#pragma once
// The sandbox's prefabs, one builder per file, registered by these names. Each builder makes the object's
// parts with named pictures and its tuning from the template's data, so it runs the same with or without a
// renderer. What differs per object (a pickup's kind) is set after Instantiate. The character is the
// match's own (characters/CharacterPrefabs.h).
#include <string>

#include "engine/core/GameObject.h"

namespace shooter {

namespace SandboxPrefabNames {
inline constexpr const char* PowerUp = "SandboxPowerUp";
inline constexpr const char* WeaponPickup = "SandboxWeaponPickup";
}  // namespace SandboxPrefabNames

// Registers every prefab above, the characters and the effects they spawn; calling it again replaces them.
void RegisterSandboxPrefabs();

void RegisterSandboxPowerUpPrefab();
void RegisterSandboxWeaponPickupPrefab();

// A power-up pickup of that kind (a name of the template's power-ups) lying at `at`, with a spawner that
// puts a new one down a while after it was taken. The character that takes it gets ReceivePowerUp with
// `itemId` and `spawnPoint` (the map's spawnable entry, or the point the kind is fixed to).
void PlaceSandboxPowerUp(engine::Vec2 at, const std::string& powerUp, int itemId, int spawnPoint);
// A weapon pickup of that weapon (a name of the template's weapons) lying at `at`; the character that takes
// it gets GrabWeapon with `itemId` and `spawnPoint` and holds that gun.
engine::GameObject& PlaceSandboxWeaponPickup(engine::Vec2 at, const std::string& weapon, int itemId, int spawnPoint);

}  // namespace shooter
