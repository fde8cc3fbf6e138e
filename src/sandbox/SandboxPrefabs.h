#pragma once
// The sandbox's prefabs, one builder per file, registered by these names. Each builder makes the object's
// parts with named pictures and its tuning from the template's data, so it runs the same with or without a
// renderer. What differs per object (a pickup's kind, the hero's look) is set after Instantiate.
#include <string>

#include "engine/core/GameObject.h"
#include "platform/CharacterData.h"
#include "platform/ControlSet.h"

namespace shooter {

namespace SandboxPrefabNames {
inline constexpr const char* Bullet = "SandboxBullet";
inline constexpr const char* Hero = "SandboxHero";
inline constexpr const char* JetpackFlame = "JetpackFlame";
inline constexpr const char* PowerUp = "SandboxPowerUp";
inline constexpr const char* WeaponPickup = "SandboxWeaponPickup";
}  // namespace SandboxPrefabNames

// Registers every prefab above (and the effects they spawn); calling it again replaces them.
void RegisterSandboxPrefabs();

void RegisterSandboxBulletPrefab();
void RegisterSandboxHeroPrefab();
void RegisterJetpackFlamePrefab();
void RegisterSandboxPowerUpPrefab();
void RegisterSandboxWeaponPickupPrefab();

// The hero prefab placed with its feet at `feet`, wearing `data`'s look and the hat, running on the records
// of `controls` (set another SandboxHero::input for a script) and reporting its shots to them.
engine::GameObject& PlaceSandboxHero(engine::Vec2 feet, const CharacterData& data, int hat, ControlSet& controls);
// A power-up pickup of that kind (a name of the template's power-ups) lying at `at`, with a spawner that
// puts a new one down a while after it was taken.
void PlaceSandboxPowerUp(engine::Vec2 at, const std::string& powerUp);
// A weapon pickup of that weapon (a name of the template's weapons) lying at `at`; the hero who takes it
// holds that gun.
engine::GameObject& PlaceSandboxWeaponPickup(engine::Vec2 at, const std::string& weapon);

}  // namespace shooter
