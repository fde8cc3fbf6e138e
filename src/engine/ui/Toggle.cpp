/*
 * Keeps the checkmark's visibility in step with isOn_, applying it even when the value is
 * unchanged, and notifies listeners only after both are updated.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value, bool notify) {
  bool changed = value != isOn_;
  isOn_ = value;
  if (GameObject* mark = checkmark.get()) mark->SetActive(isOn_);
  if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Start() {
  if (GameObject* mark = checkmark.get()) mark->SetActive(isOn_);
}

}  // namespace engine
