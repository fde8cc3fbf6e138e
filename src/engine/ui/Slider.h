#pragma once
// A value between minValue and maxValue chosen by pressing or dragging along the node from left to right.
// The fill rectangle's right anchor and the handle's anchors follow the normalised value.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Cloneable<Slider, Selectable> {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  float normalizedValue() const;
  // Clamps (and rounds for wholeNumbers); raises onValueChanged when the value changes and `notify` is set.
  void SetValue(float value, bool notify = true);
  void SetNormalizedValue(float normalized, bool notify = true);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void LateUpdate() override;

 private:
  void FollowPointer(Vec2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
