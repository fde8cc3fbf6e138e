#include "match/weapons/CombatHooks.h"

namespace bb {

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
