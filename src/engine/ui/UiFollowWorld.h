#pragma once
// Keeps a UI node over a scene object: every frame after the camera has moved, its pivot is placed at the
// screen point of the target's position plus worldOffset (health bars over characters, damage numbers).
// With no target left it hides itself when hideWithoutTarget is set.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

namespace engine {

class UiFollowWorld : public Cloneable<UiFollowWorld> {
 public:
  Ref<GameObject> target;
  Vec2 worldOffset;
  bool hideWithoutTarget = true;

  // Places the node now.
  void Follow();
  void LateUpdate() override { Follow(); }
};

}  // namespace engine
