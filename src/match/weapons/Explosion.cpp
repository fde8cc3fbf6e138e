/*
 * Works out what an explosion reaches, without applying any damage. Colliders within the radius
 * are reduced to the objects they stand for, each taken once, then sorted by tag and kept only if
 * BlastReaches agrees. Terrain is only flagged, not listed.
 */
#include "match/weapons/Explosion.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/weapons/CombatHooks.h"

namespace bb {
namespace {

void AddOnce(std::vector<engine::GameObject*>& list, engine::GameObject* object) {
  if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

// Looks at the target's own colliders and those of its direct children, no deeper.
bool CentreInside(engine::Vec2 center, const engine::GameObject& target) {
  auto inside = [&](const engine::GameObject& object) {
    for (auto* collider : object.GetComponents<engine::Collider2D>()) {
      if (collider->enabled() && collider->OverlapPoint(center)) return true;
    }
    return false;
  };
  if (inside(target)) return true;
  for (const engine::Transform* child : target.transform().children()) {
    if (inside(child->gameObject())) return true;
  }
  return false;
}

}  // namespace

ExplosionTargets FindExplosionTargets(engine::Vec2 center, float radius) {
  ExplosionTargets targets;
  std::vector<engine::GameObject*> candidates;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(center, radius)) {
    if (engine::DestructibleTerrain::FromCollider(collider)) {
      targets.terrain = true;
      continue;
    }
    AddOnce(candidates, &TargetOf(*collider));
  }
  // A blast deep inside solid terrain touches no outline, yet it is in the terrain.
  if (!targets.terrain) {
    for (const auto* piece : engine::DestructibleTerrain::All()) {
      if (piece->IsSolidAt(center)) targets.terrain = true;
    }
  }
  for (engine::GameObject* object : candidates) {
    std::vector<engine::GameObject*>* list = nullptr;
    if (object->CompareTag(combat_tags::Player)) list = &targets.characters;
    else if (object->CompareTag(combat_tags::Crate)) list = &targets.crates;
    else if (object->CompareTag(combat_tags::TutorialDummy)) list = &targets.dummies;
    // Objects with another tag leave the list null and cost no raycast.
    if (list && BlastReaches(center, radius, *object)) list->push_back(object);
  }
  return targets;
}

bool BlastReaches(engine::Vec2 center, float length, const engine::GameObject& target) {
  if (CentreInside(center, target)) return true;
  engine::Vec2 toward = target.transform().position().xy() - center;
  // The centre lies on the target's position, which leaves no direction to cast in.
  if (toward.SqrLength() < 1e-12f) return true;
  engine::QueryFilter solid;
  solid.includeTriggers = false;
  // The ray heads for the target's position and the first solid collider decides: a wall at 1 m
  // shields a character at 2 m. With nothing hit within the length the answer is no.
  auto first = engine::Physics2D::Raycast(center, toward, length, solid);
  return first && IsPartOf(TargetOf(*first->collider), &target);
}

}  // namespace bb
