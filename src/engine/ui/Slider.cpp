/*
 * Maps a pointer position to a value and the value to anchors. Presses and drags go through
 * FollowPointer, SetNormalizedValue and SetValue, which stores the result and moves the visuals
 * before listeners hear of it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

float Slider::normalizedValue() const {
  // An empty or reversed range gives 0, which avoids dividing by zero.
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float value, bool notify) {
  // std::clamp requires its low bound not to exceed the high one, so the limits are ordered first.
  float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) clamped = std::round(clamped);
  bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetNormalizedValue(float normalized, bool notify) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f), notify);
}

void Slider::FollowPointer(Vec2 screen) {
  if (!IsInteractable()) return;
  auto* rect = GetComponent<RectTransform>();
  Canvas* canvas = rect ? gameObject().GetComponentInParent<Canvas>() : nullptr;
  if (!canvas) return;
  UiRect area = rect->canvasRect();
  if (area.width <= 0) return;
  Vec2 point = canvas->ScreenToCanvas(screen);
  // With the area starting at 100 and 200 wide, a point at 150 gives 0.25; points outside are
  // clamped to the ends.
  SetNormalizedValue((point.x - area.x) / area.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  FollowPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) { FollowPointer(data.position); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
  }
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame because the public limits can change without SetValue.
  UpdateVisuals();
}

}  // namespace engine
