#pragma once
// The match camera on an object with an engine::Camera: follows its target smoothly with a little lead in
// the direction the target moves, keeps the view inside the map's bounds when it has them, and shakes.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "platform/MatchCamera.h"

namespace shooter {

struct CameraBounds {
  engine::Vec2 min;
  engine::Vec2 max;
};

class MatchCameraController : public engine::Component, public MatchCamera {
 public:
  float sharpness = 7;          // how fast the view closes in, per second
  engine::Vec2 offset{0, 1.2f}; // the target sits a little below the centre
  float leadSeconds = 0.18f;    // look ahead by this much of the target's motion
  std::optional<CameraBounds> bounds;

  // The match camera of the scene (the first one alive), or nullptr.
  static MatchCameraController* Current();

  void Follow(engine::GameObject* target) override;
  void Shake(float amount, float duration) override;
  engine::Camera* AimCamera() override { return camera_.get(); }

  // Moves the view for a frame of `deltaTime` seconds (LateUpdate uses the frame time).
  void Step(float deltaTime);
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::GameObject> target_;
  engine::Vec2 lastTargetPosition_;
  bool snapNext_ = true;
};

}  // namespace shooter
