#pragma once
// The fighting characters as prefabs, one per hero, registered by name so the network system builds the
// same object on every client: a capsule body on the template's movement, the character controller with
// every hero look (only the record's hero shows), the network sync, the weapon mount at the hand, the
// melee blow, the grenade point, the jump pack's flame, the spawn-protection glow and the aim reticle.
// Characters are on their own physics layer and pass through each other.
#include <string>

namespace bb {

inline constexpr int CharacterLayer = 8;
inline constexpr float CharacterBodyWidth = 0.8f;
inline constexpr float CharacterBodyHeight = 1.5f;

// The prefab name of a hero's character (HeroType number: ShotGunner 0, Rifler 1, Sniper 2); the
// ShotGunner's for a number outside them.
std::string CharacterPrefabName(int heroType);

// Registers the three prefabs and the character's remote calls (safe to call more than once).
void RegisterCharacterPrefabs();

}  // namespace bb
