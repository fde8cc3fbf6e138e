#pragma once
// The world camera: an orthographic view centred on its object, `orthographicSize` world units from the
// centre to the top edge, world y up and screen y down. It can follow an object (smoothly or at once) and
// shake. Camera::main() is the first enabled camera.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace engine {

class Camera : public Cloneable<Camera> {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::FromBytes(24, 20, 32);
  Ref<GameObject> followTarget;
  Vec2 followOffset;
  // How fast the camera closes in on its target, per second; 0 snaps to it every frame.
  float followSharpness = 0;

  static Camera* main();

  // Starts a shake of up to `amount` world units that fades out over `duration` seconds (game time).
  void Shake(float amount, float duration);
  bool IsShaking() const { return shakeLeft_ > 0; }

  // The centre of the view in world units, shake included.
  Vec2 ViewCenter() const;
  float PixelsPerUnit() const;
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;

  // Follows and shakes with the given frame time (LateUpdate passes Time::deltaTime()).
  void Step(float deltaTime);
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float shakeAmount_ = 0;
  float shakeDuration_ = 0;
  float shakeLeft_ = 0;
  Vec2 shakeOffset_;
  unsigned shakeSeed_ = 12345;
};

}  // namespace engine
