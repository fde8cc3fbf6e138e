/*
 * Brings a joystick under the pointer at the press, passes the press, drags and release on to it,
 * and puts it back afterwards. startPoint carries the resting place from the press to the release.
 */
#include "services/widgets/JoystickArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/widgets/Widgets.h"

namespace bb {

void JoystickArea::OnPointerDown(engine::PointerEventData& data) {
  engine::Joystick* stick = joystick.get();
  if (!stick) return;
  engine::GameObject& object = stick->gameObject();
  startPoint = LocalPositionOf(object);
  auto* rect = object.GetComponent<engine::RectTransform>();
  auto* canvas = object.GetComponentInParent<engine::Canvas>();
  if (rect && canvas) {
    engine::Vec2 point = canvas->ScreenToCanvas(data.position);
    // Local positions are relative to the parent, so the canvas point is converted first.
    engine::RectTransform* parent = rect->parentRect();
    rect->SetLocalPosition(parent ? parent->CanvasToLocal(point) : point);
  }
  // Passed on after the move, so the stick handles the press at its new place.
  stick->OnPointerDown(data);
}

void JoystickArea::OnDrag(engine::PointerEventData& data) {
  if (engine::Joystick* stick = joystick.get()) stick->OnDrag(data);
}

void JoystickArea::OnPointerUp(engine::PointerEventData& data) {
  engine::Joystick* stick = joystick.get();
  if (!stick) return;
  SetLocalPositionOf(stick->gameObject(), startPoint);
  stick->OnPointerUp(data);
}

}  // namespace bb
