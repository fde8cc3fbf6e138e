#pragma once
// What a blast reaches: everything whose collider lies within the radius, each object once, and of those
// only what a ray of the radius's length from the centre toward the object's position reaches before any
// other solid collider (cover shields what stands behind it). Terrain is noted, not ray-tested: a blast that
// touches terrain cuts it once, at the centre of the blast.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"

namespace bb {

struct ExplosionTargets {
  bool terrain = false;  // some destructible terrain lies within the radius
  std::vector<engine::GameObject*> characters;
  std::vector<engine::GameObject*> crates;
  std::vector<engine::GameObject*> dummies;
};

// Targets by tag ("Player", "Crate", "TutorialDummy"), each list in the order the physics world finds them.
ExplosionTargets FindExplosionTargets(engine::Vec2 center, float radius);

// Whether a ray of `length` from `center` toward `target`'s position meets `target` (or a child of it)
// before any other solid collider; true as well when the centre lies inside one of its colliders.
bool BlastReaches(engine::Vec2 center, float length, const engine::GameObject& target);

}  // namespace bb
