#pragma once
// The touch area around the move stick: a press anywhere in it brings the stick to the thumb (remembering
// where the stick rested), drags and the release are passed on to the stick, and the release puts the stick
// back where it rested.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"

namespace bb {

class JoystickArea : public engine::Cloneable<JoystickArea>, public engine::PointerHandler {
 public:
  engine::Ref<engine::Joystick> joystick;
  engine::Vec3 startPoint;

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace bb
