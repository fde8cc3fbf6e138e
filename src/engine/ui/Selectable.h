#pragma once
// Interactive widgets' base: interactable (also off when a canvas group above says so), and the colour
// tint of its target graphic for the normal, pressed and disabled states. Button raises onClick on a click.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& other)
      : Component(other),
        PointerHandler(other),
        interactable(other.interactable),
        normalColor(other.normalColor),
        pressedColor(other.pressedColor),
        disabledColor(other.disabledColor) {}

  bool interactable = true;
  // The graphic tinted by state; the first graphic on the same object when empty.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
  Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

  // interactable, and no canvas group above switches interaction off.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  bool pressed_ = false;
};

class Button : public Cloneable<Button, Selectable> {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& data) override;
  // Raises onClick as a tap would (when interactable).
  void Press();
};

}  // namespace engine
