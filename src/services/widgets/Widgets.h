#pragma once
// Small behaviours the menus and the match HUD put on their objects:
// - AppearAnimation: each time the object is shown, scale 0, wait appearDelay (game time), grow to 1 over
//   appearDuration.
// - PressedButtonTransition: on a press of an interactable button, scale the target (targetToScale, else the
//   object) to pressScalePercent of its rest scale; back on release; both in unscaled time.
// - MoveUpAndDown: local y = the start y + animCurve(game time), x and z kept.
// - ScaleUpAndDown: while effectOn, scale = 1 + scalingFactor x (sin(game time x cycleSpeed) + 1) / 2.
// - RotationFixer: world rotation held at 90 degrees about the view axis after every frame's movement.
// - AwakeSpriteRendererHider: switches off the sprite renderer of its object when created (editor markers).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace bb {

class AppearAnimation : public engine::Cloneable<AppearAnimation> {
 public:
  float appearDelay = 0;
  float appearDuration = 0.3f;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenHandle tween_;
};

class PressedButtonTransition : public engine::Cloneable<PressedButtonTransition>, public engine::PointerHandler {
 public:
  engine::Ref<engine::GameObject> targetToScale;
  float pressScalePercent = 90;
  float pressAnimationTime = 0.1f;
  float unpressAnimationTime = 0.1f;
  engine::Vec3 restScale{0, 0, 0};

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  engine::GameObject& Target() const;
};

class MoveUpAndDown : public engine::Cloneable<MoveUpAndDown> {
 public:
  engine::AnimationCurve animCurve;
  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 start_;
};

class ScaleUpAndDown : public engine::Cloneable<ScaleUpAndDown> {
 public:
  float scalingFactor = 0.05f;
  float cycleSpeed = 4;
  bool effectOn = false;
  void SetEffectActive(bool active) { effectOn = active; }
  void Update() override;
};

class RotationFixer : public engine::Cloneable<RotationFixer> {
 public:
  void LateUpdate() override;
};

class AwakeSpriteRendererHider : public engine::Cloneable<AwakeSpriteRendererHider> {
 public:
  void Awake() override;
};

// A node's local position: a UI node's pivot in its parent, else its Transform's.
engine::Vec3 LocalPositionOf(const engine::GameObject& object);
void SetLocalPositionOf(engine::GameObject& object, engine::Vec3 position);

}  // namespace bb
