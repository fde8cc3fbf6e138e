/*
 * Keeps a list of enabled cameras and turns each one's position, size and shake into a view. Step
 * moves the camera toward its target and then refreshes the shake offset. ViewCenter adds that
 * offset, so both coordinate conversions follow the shake while the transform stays free of it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* camera : Cameras())
    if (camera->isActiveAndEnabled()) return camera;
  return nullptr;
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = Cameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::Shake(float amount, float duration) {
  if (amount <= 0 || duration <= 0) return;
  // A weaker shake does not soften one still running: 0.2 during a 0.5 shake keeps 0.5, but the
  // duration starts afresh.
  shakeAmount_ = std::max(amount, shakeLeft_ > 0 ? shakeAmount_ : 0.0f);
  shakeDuration_ = duration;
  shakeLeft_ = duration;
}

Vec2 Camera::ViewCenter() const { return transform().position().xy() + shakeOffset_; }

float Camera::PixelsPerUnit() const {
  // A 1080 pixel high screen at size 5 shows 10 units, so 108 pixels each. The lower bound
  // prevents a division by zero.
  return static_cast<float>(Screen::height()) / (2.0f * std::max(0.001f, orthographicSize));
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  Vec2 center = ViewCenter();
  float ppu = PixelsPerUnit();
  return {(world.x - center.x) * ppu + static_cast<float>(Screen::width()) / 2,
          static_cast<float>(Screen::height()) / 2 - (world.y - center.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  Vec2 center = ViewCenter();
  float ppu = PixelsPerUnit();
  return {(screen.x - static_cast<float>(Screen::width()) / 2) / ppu + center.x,
          (static_cast<float>(Screen::height()) / 2 - screen.y) / ppu + center.y};
}

void Camera::Step(float deltaTime) {
  if (GameObject* target = followTarget.get()) {
    Vec2 goal = target->transform().position().xy() + followOffset;
    Vec3 position = transform().position();
    Vec2 current = position.xy();
    // Exponential smoothing does not depend on the frame rate for a still target: sharpness 5 over
    // 0.1 s covers about 39% of the gap, in one step or in two halves.
    Vec2 next = followSharpness <= 0 ? goal
                                     : current + (goal - current) * (1.0f - std::exp(-followSharpness * deltaTime));
    transform().SetPosition({next.x, next.y, position.z});
  }
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - deltaTime);
    float strength = shakeAmount_ * (shakeDuration_ > 0 ? shakeLeft_ / shakeDuration_ : 0.0f);
    auto next = [this] {
      shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly and map to -1 up to just under 1.
      return static_cast<float>(shakeSeed_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    // The last step sets the offset to zero, so the view ends exactly on the camera.
    shakeOffset_ = shakeLeft_ > 0 ? Vec2{next() * strength, next() * strength} : Vec2{};
  }
}

void Camera::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace engine
