#pragma once
// The template's control set. The on-screen layout (built by BuildLayout under a canvas) has the move stick
// at the bottom left, the aim-and-shoot stick at the bottom right with jump, grenade and melee buttons next
// to it. Keys and a gamepad feed the same values:
//   A/D or arrows: move; W/S or up/down: vertical (digging up and down); Space: jump; G: grenade;
//   E: melee; Return: an auto-aimed shot; Tab: score board.
//   Gamepad: left stick moves; right stick aims and fires on release; right trigger fires auto-aimed;
//   A jumps, X throws a grenade, B strikes, Back shows the score board.
// The aim stick tells a tap from a drag: a press that stays put and ends within tapSeconds is a tap (an
// auto-aimed shot); one that moves farther than dragThreshold (stick units) aims, and its release shoots.
// Every press (a shot asked for, jump, grenade, melee) goes into the next fixed step's record the moment it
// happens, so one that comes and goes between two steps is still seen, once.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "platform/ControlSet.h"

namespace shooter {

class ControlsManager : public ControlSet {
 public:
  ControlScheme scheme = ControlScheme::TwinSticks;
  float horizontalSmoothing = 8;  // units per second the smoothed horizontal moves towards the raw one
  float dragThreshold = 0.3f;
  float tapSeconds = 0.35f;
  bool readKeyboard = true;
  bool readGamepad = true;

  engine::Ref<engine::Joystick> moveJoystick;
  engine::Ref<engine::Joystick> aimJoystick;
  engine::Ref<engine::Selectable> jumpButton;
  engine::Ref<engine::Selectable> grenadeButton;
  engine::Ref<engine::Selectable> meleeButton;
  engine::Ref<engine::Image> grenadeProgressImage;
  engine::Ref<engine::GameObject> layoutRoot;

  // Builds the on-screen controls under a canvas object and links them.
  void BuildLayout(engine::GameObject& canvas);

  float horizontal() const override { return horizontal_; }
  float horizontalRaw() const override { return move_.x; }
  float verticalRaw() const override { return move_.y; }
  engine::Vec2 moveStick() const override { return move_; }
  float aimX() const override { return aim_.x; }
  float aimY() const override { return aim_.y; }
  void SetAim(float x, float y) override { aim_ = {x, y}; }
  bool shoot() const override { return shoot_; }
  void SetShoot(bool value) override { shoot_ = value; }
  bool aiming() const override { return aiming_; }
  void SetAiming(bool value) override { aiming_ = value; }
  bool autoAim() const override { return autoAim_; }
  void SetAutoAim(bool value) override { autoAim_ = value; }
  bool aimLocked() const override { return aimLocked_; }
  void LockAim() override { aimLocked_ = true; }
  void UnlockAim() override;
  void AckShooting() override { shoot_ = false; }
  bool showScoreboard() const override { return scoreboard_; }
  ControlScheme controlScheme() const override { return scheme; }
  void SetMobileLayout(bool on) override;
  bool mobileLayout() const override { return mobileLayout_; }
  engine::Joystick* moveJoystickView() const override { return moveJoystick.get(); }
  engine::Joystick* aimJoystickView() const override { return aimJoystick.get(); }
  CharacterInput TakeStepInput() override;
  void ShowGrenadeButton(bool visible) override;
  void SetGrenadeProgress(bool visible, float fill) override;

  // The aim stick's pointer, for the layout's stick and for tests: press, current stick value, release.
  void AimPressed(engine::Vec2 value);
  void AimMoved(engine::Vec2 value);
  void AimReleased();
  // One frame of reading: the sticks, buttons, keys and gamepad, with `deltaTime` for the smoothing.
  void Step(float deltaTime);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetJumpHeld(bool held);
  void PollAimStick();
  void AskShot(bool autoAim);
  CharacterInput Levels() const;

  CharacterInputLatch latch_;
  bool shootHeld_ = false;
  engine::Vec2 move_;
  float horizontal_ = 0;
  engine::Vec2 aim_;
  engine::Vec2 aimPressValue_;
  float aimHeldSeconds_ = 0;
  bool aimHeld_ = false;
  bool aimDragged_ = false;
  bool shoot_ = false;
  bool aiming_ = false;
  bool autoAim_ = false;
  bool aimLocked_ = false;
  bool scoreboard_ = false;
  bool mobileLayout_ = false;
  bool jumpHeld_ = false;
  bool grenadeHeld_ = false;
  bool meleeHeld_ = false;
  bool padAimHeld_ = false;
  bool padTriggerHeld_ = false;
  bool stickWasPressed_ = false;
};

}  // namespace shooter
