#pragma once
// The arena objects' prefabs, registered by resource name so that a networked creation builds the same
// object on every client, and their remote calls. The prefabs carry what each object needs to work with
// or without a renderer: body and colliders, tag, the component, and its pictures by sheet name.
namespace bb {

namespace arena_prefabs {
inline constexpr const char* Grenade = "Grenade";
inline constexpr const char* PowerUpCrate = "PowerUpCrate";
inline constexpr const char* TutorialDummyEnemy = "TutorialDummyEnemy";
}  // namespace arena_prefabs

// Registers the three prefabs and the remote calls of grenades, crates, dummies and portals (safe to call
// more than once).
void RegisterArenaPrefabs();

}  // namespace bb
