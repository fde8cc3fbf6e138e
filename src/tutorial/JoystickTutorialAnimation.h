#pragma once
// The animated hand over one control: while the script enables it, the hand shows whenever the control is
// not in use and repeats its gesture (a drag, or a pulse for a tap); as soon as the player takes the control
// the hand and its extra hint hide, and they come back when the control is let go. A control is in use when
// its on-screen stick is held, or when `inUse` says so (the same action from keys, mouse or gamepad). The
// component belongs on an object that stays active (a holder of the hand): it shows and hides the hand.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Joystick.h"

namespace bb {

class JoystickTutorialAnimation : public engine::Component {
 public:
  // Settings.
  engine::Ref<engine::Joystick> joystick;
  // Pulse by scaling to handMoveVector instead of moving by it.
  bool isScaling = false;
  engine::Vec3 handMoveVector;
  // Seconds of one cycle of the gesture.
  float duration = 1;
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::GameObject> additionalObj;  // optional
  std::function<bool()> inUse;

  // Remembered before the first frame: where the hand starts each cycle (its local position).
  engine::Vec3 startPosition;

  bool TutorialEnabled() const { return tutorialEnabled_; }
  void SetTutorialEnabled(bool value) { tutorialEnabled_ = value; }
  // The hand is showing and animating right now.
  bool showing() const { return showing_; }

  // Remembers the hand's start position and hides hand and extra hint (the fields are set by then).
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool ControlInUse() const;
  void Show();
  void Hide();
  bool tutorialEnabled_ = false;
  bool showing_ = false;
  engine::TweenHandle gesture_;
};

}  // namespace bb
