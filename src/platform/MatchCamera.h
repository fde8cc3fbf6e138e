#pragma once
// The camera of a match: it follows the local character, shakes on hits and explosions, and is the camera
// through which a mouse point becomes a world point.
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

namespace shooter {

class MatchCamera {
 public:
  virtual ~MatchCamera() = default;
  virtual void Follow(engine::GameObject* target) = 0;
  // A shake of up to `amount` metres fading out over `duration` seconds.
  virtual void Shake(float amount, float duration) = 0;
  // The camera used to aim with the mouse (world point of a screen point).
  virtual engine::Camera* AimCamera() = 0;
};

}  // namespace shooter
