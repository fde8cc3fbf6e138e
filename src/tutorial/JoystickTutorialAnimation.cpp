/*
 * Loops a hand gesture over a control while that control is idle. Update compares the control's
 * use with showing_ and calls Show or Hide only when the two disagree, so a running gesture is not
 * restarted each frame. Start stores startPosition, which Show and Hide both put back.
 */
#include "tutorial/JoystickTutorialAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace bb {
namespace {

// An object with a RectTransform is placed through it, any other through its plain transform;
// SetLocalPosition makes the same choice, so a stored position can be written back unchanged.
engine::Vec3 LocalPositionOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) return engine::Vec3(rect->localPosition());
  return object.transform().localPosition;
}

void SetLocalPosition(engine::GameObject& object, engine::Vec3 position) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rect->SetLocalPosition(position.xy());
  } else {
    object.transform().localPosition = position;
  }
}

}  // namespace

void JoystickTutorialAnimation::Start() {
  if (hand) {
    startPosition = LocalPositionOf(*hand);
    hand->SetActive(false);
  }
  if (additionalObj) additionalObj->SetActive(false);
}

bool JoystickTutorialAnimation::ControlInUse() const {
  if (joystick && joystick->isPressed()) return true;
  return inUse && inUse();
}

void JoystickTutorialAnimation::Update() {
  if (!tutorialEnabled_) {
    if (showing_) Hide();
    if (additionalObj) additionalObj->SetActive(false);
    return;
  }
  bool held = ControlInUse();
  if (!held && !showing_) Show();
  if (held && showing_) Hide();
}

void JoystickTutorialAnimation::OnDisable() {
  if (showing_) Hide();
}

void JoystickTutorialAnimation::Show() {
  showing_ = true;
  if (additionalObj) additionalObj->SetActive(true);
  if (!hand) return;
  // The move's end is built from startPosition: a start x of 10 and a move of 50 end at 60.
  SetLocalPosition(*hand, startPosition);
  hand->transform().localScale = {1, 1, 1};
  hand->SetActive(true);
  gesture_ = isScaling ? engine::UiTweens::Scale(*hand, handMoveVector, duration)
                       : engine::UiTweens::LocalMove(*hand, startPosition + handMoveVector, duration);
  gesture_->SetLoops(engine::Tween::Endless, engine::LoopType::Restart);
}

void JoystickTutorialAnimation::Hide() {
  showing_ = false;
  // The tween is killed before the reset below, so it cannot go on moving or scaling the hand
  // afterwards.
  if (gesture_) gesture_->Kill();
  gesture_.reset();
  if (hand) {
    SetLocalPosition(*hand, startPosition);
    hand->transform().localScale = {1, 1, 1};
    hand->SetActive(false);
  }
  if (additionalObj) additionalObj->SetActive(false);
}

}  // namespace bb
