/*
 * Moves the camera's object towards its target once per frame, in LateUpdate. Step measures the
 * target's motion, adds offset and lead to its position, blends the view towards that point and
 * last clamps it to the bounds. Follow only stores the target and asks the next Step to jump.
 */
#include "shooter/MatchCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace shooter {

MatchCameraController* MatchCameraController::Current() {
  return engine::GameObject::FindObjectOfType<MatchCameraController>();
}

void MatchCameraController::Awake() {
  camera_ = GetComponent<engine::Camera>();
  if (!camera_) camera_ = gameObject().AddComponent<engine::Camera>();
  // This controller moves the view; the camera's own follow would fight it.
  camera_->followTarget = nullptr;
}

void MatchCameraController::Follow(engine::GameObject* target) {
  target_ = target;
  // The jump also leaves out the lead, since lastTargetPosition_ may still belong to the former
  // target.
  snapNext_ = true;
}

void MatchCameraController::Shake(float amount, float duration) {
  if (auto* camera = camera_.get()) camera->Shake(amount, duration);
}

void MatchCameraController::Step(float deltaTime) {
  engine::GameObject* target = target_.get();
  engine::Camera* camera = camera_.get();
  if (!target || !camera) return;
  engine::Vec2 targetPosition = target->transform().position().xy();
  engine::Vec2 motion = deltaTime > 0 ? (targetPosition - lastTargetPosition_) / deltaTime : engine::Vec2{};
  lastTargetPosition_ = targetPosition;
  engine::Vec2 wanted = targetPosition + offset;
  // Vertical motion leads by half as much, so jumps swing the view less.
  if (!snapNext_) wanted += engine::Vec2{motion.x, motion.y * 0.5f} * leadSeconds;
  engine::Vec3 position = transform().position();
  engine::Vec2 current = position.xy();
  // The exponential makes the approach independent of the frame rate: at sharpness 7, one step of
  // 0.1 s covers about 50% of the way, and so do two of 0.05 s towards a fixed point.
  float blend = snapNext_ || sharpness <= 0 ? 1.0f : 1.0f - std::exp(-sharpness * deltaTime);
  engine::Vec2 next = current + (wanted - current) * blend;
  snapNext_ = false;
  if (bounds) {
    float halfHeight = camera->orthographicSize;
    float aspect = engine::Screen::height() > 0
                       ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                       : 16.0f / 9.0f;
    float halfWidth = halfHeight * aspect;
    auto clampAxis = [](float value, float low, float high) {
      // A map smaller than the view gets centred, and std::clamp requires low <= high: for 0 to 10
      // with half width 8, low is 8, high is 2 and the result 5.
      return low > high ? (low + high) / 2 : std::clamp(value, low, high);
    };
    next.x = clampAxis(next.x, bounds->min.x + halfWidth, bounds->max.x - halfWidth);
    next.y = clampAxis(next.y, bounds->min.y + halfHeight, bounds->max.y - halfHeight);
  }
  transform().SetPosition({next.x, next.y, position.z});
}

void MatchCameraController::LateUpdate() { Step(engine::Time::deltaTime()); }

}  // namespace shooter
