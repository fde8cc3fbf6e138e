#pragma once
// A switch: a click flips isOn, shows or hides its checkmark and raises onValueChanged with the new value.
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Cloneable<Toggle, Selectable> {
 public:
  Ref<GameObject> checkmark;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the value; raises onValueChanged only when it changes and `notify` is set.
  void SetIsOn(bool value, bool notify = true);
  void OnPointerClick(PointerEventData& data) override;
  void Start() override;

 private:
  bool isOn_ = false;
};

}  // namespace engine
