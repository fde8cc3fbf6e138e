/*
 * Tracks the pressed state from pointer events and turns it, with interactability, into a tint
 * that LateUpdate writes every frame, so direct changes to the target's tint do not last.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Starts at this node, so a CanvasGroup on the same object counts too; a single blocking group
  // is enough.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  }
  return true;
}

Graphic* Selectable::Target() const {
  if (Graphic* target = targetGraphic.get()) return target;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::LateUpdate() {
  if (Graphic* target = Target()) {
    target->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  }
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine
