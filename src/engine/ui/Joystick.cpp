/*
 * Converts a pointer position into a stick value and moves the handle to match.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Joystick::Follow(Vec2 screen) {
  auto* rect = GetComponent<RectTransform>();
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvas || radius <= 0) return;
  UiRect r = rect->rect();
  // Offset from the node's centre in canvas units. With radius 100, a pointer 150 to the right is
  // held at 100 and gives x = 1; one 5 away falls in the default dead zone and reads 0, though the
  // handle still moves.
  Vec2 local = rect->CanvasToLocal(canvas->ScreenToCanvas(screen)) - r.center();
  Vec2 clamped = local.Length() > radius ? local.Normalized() * radius : local;
  value_ = clamped / radius;
  if (value_.Length() < deadZone) value_ = {};
  if (RectTransform* h = handle.get()) {
    h->anchorMin = h->anchorMax = {0.5f, 0.5f};
    h->anchoredPosition = clamped;
  }
}

void Joystick::OnPointerDown(PointerEventData& data) {
  pressed_ = true;
  Follow(data.position);
  onPressed.Invoke();
}

void Joystick::OnDrag(PointerEventData& data) {
  if (pressed_) Follow(data.position);
}

void Joystick::OnPointerUp(PointerEventData&) { Release(); }

void Joystick::OnDisable() {
  if (pressed_) Release();
}

void Joystick::Release() {
  pressed_ = false;
  value_ = {};
  if (RectTransform* h = handle.get()) h->anchoredPosition = {};
  // Raised last, so listeners already read a centred stick.
  onReleased.Invoke();
}

}  // namespace engine
