#pragma once
// An on-screen stick: pressing and dragging moves its handle up to `radius` canvas units from the centre of
// its node and sets value (x and y in -1..1, y up); releasing recentres it. Controls read value each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Joystick : public Cloneable<Joystick>, public PointerHandler {
 public:
  Ref<RectTransform> handle;
  float radius = 100;
  float deadZone = 0.1f;  // values shorter than this read as 0

  Vec2 value() const { return value_; }
  bool isPressed() const { return pressed_; }
  UiEvent<> onPressed;
  UiEvent<> onReleased;

  // Sets the stick from a pointer at a screen point.
  void Follow(Vec2 screen);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnDisable() override;

 private:
  void Release();
  Vec2 value_;
  bool pressed_ = false;
};

}  // namespace engine
