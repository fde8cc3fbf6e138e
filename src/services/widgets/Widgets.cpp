/*
 * Animates the scale, position and rotation of objects, partly through tweens and partly by
 * writing the transform every frame. The two local-position helpers hide whether an object has a
 * RectTransform, and MoveUpAndDown reads and writes through them.
 */
#include "services/widgets/Widgets.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"

namespace bb {

engine::Vec3 LocalPositionOf(const engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    engine::Vec2 p = rect->localPosition();
    return {p.x, p.y, object.transform().localPosition.z};
  }
  return object.transform().localPosition;
}

void SetLocalPositionOf(engine::GameObject& object, engine::Vec3 position) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rect->SetLocalPosition(position.xy());
    // The rect takes only x and y, so z goes to the Transform, where LocalPositionOf reads it
    // back.
    object.transform().localPosition.z = position.z;
    return;
  }
  object.transform().localPosition = position;
}

void AppearAnimation::OnEnable() {
  // A tween left from an earlier showing would go on writing the same scale as the new one.
  if (tween_) tween_->Kill();
  gameObject().transform().localScale = {0, 0, 0};
  tween_ = engine::UiTweens::Scale(gameObject(), 1.0f, appearDuration);
  if (appearDelay > 0) tween_->SetDelay(appearDelay);
}

void AppearAnimation::OnDisable() {
  if (tween_) tween_->Kill();
  tween_.reset();
}

engine::GameObject& PressedButtonTransition::Target() const {
  if (engine::GameObject* target = targetToScale.get()) return *target;
  return gameObject();
}

void PressedButtonTransition::OnPointerDown(engine::PointerEventData&) {
  auto* button = GetComponent<engine::Selectable>();
  if (button && !button->IsInteractable()) return;
  // Taken once, while still all zero: a later press may come mid-tween, when the current scale is
  // not the rest scale.
  if (restScale == engine::Vec3{0, 0, 0}) restScale = transform().localScale;
  engine::UiTweens::Scale(Target(), restScale * (pressScalePercent / 100.0f), pressAnimationTime)->SetUnscaled();
}

void PressedButtonTransition::OnPointerUp(engine::PointerEventData&) {
  engine::UiTweens::Scale(Target(), restScale, unpressAnimationTime)->SetUnscaled();
}

void MoveUpAndDown::Awake() { start_ = LocalPositionOf(gameObject()); }

void MoveUpAndDown::Update() {
  engine::Vec3 current = LocalPositionOf(gameObject());
  // The offset is added to the start height, not the current one, so it does not pile up over
  // frames.
  SetLocalPositionOf(gameObject(), {current.x, start_.y + animCurve.Evaluate(engine::Time::time()), current.z});
}

void ScaleUpAndDown::Update() {
  if (!effectOn) return;
  // The sine term runs from 0 to 1, so a scalingFactor of 0.05 swings the scale between 1 and
  // 1.05.
  float s = 1 + scalingFactor * (std::sin(engine::Time::time() * cycleSpeed) + 1) / 2;
  transform().localScale = {s, s, s};
}

void RotationFixer::LateUpdate() { transform().SetRotation(90); }

void AwakeSpriteRendererHider::Awake() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
}

}  // namespace bb
