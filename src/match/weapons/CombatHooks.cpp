/*
 * Sorts raw input for the weapons: a shape number becomes its terrain stamp, a touched collider
 * becomes the object it stands for, and an object is matched against a shooter.
 */
#include "match/weapons/CombatHooks.h"

#include "engine/log/Log.h"

namespace bb {

const engine::TerrainStamp* StampOf(int shape) {
  switch (static_cast<CutShape>(shape)) {
    case CutShape::Round:
      return &engine::TerrainStamp::Round();
    case CutShape::Square:
      return &engine::TerrainStamp::Square();
  }
  // A number such as 2 matches no case and lands here.
  engine::Log::Warning("Terrain", "a cut of shape {}, which is no shape; dropped", shape);
  return nullptr;
}

engine::GameObject& TargetOf(const engine::Collider2D& collider) {
  for (engine::Transform* t = &collider.gameObject().transform(); t; t = t->parent()) {
    if (t->gameObject().tag != "Untagged") return t->gameObject();
  }
  return collider.gameObject();
}

bool IsPartOf(const engine::GameObject& object, const engine::GameObject* owner) {
  if (!owner) return false;
  return &object == owner || object.transform().IsChildOf(owner->transform());
}

}  // namespace bb
