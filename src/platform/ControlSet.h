#pragma once
// One set of controls of the local human: the move stick, the aim-and-shoot stick (tap for an auto-aimed
// shot, drag to aim and release to shoot), jump, grenade and melee buttons. Touch, mouse (as touch),
// keyboard and gamepad all feed the same values. The match keeps several sets (control schemes) and shows
// one at a time.
//
// Two sides. As an InputSource it turns what the player does into one CharacterInput per fixed step
// (TakeStepInput); that record is all the character acts on. As a view it shows state: where the sticks
// are, the grenade button and its cool-down, the aim held still while a shot or burst goes (LockAim and
// UnlockAim), the auto-aim direction the character chose (SetAim), and the shot request until the weapon
// takes it (AckShooting). The getters below read that shown state, for the HUD and the tutorial; a
// character never needs them, so bots and copies of other players' characters run without a control set.
// Frame thread only; values are current after the frame's input has been read.
#include "engine/core/Vec.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiEvent.h"
#include "platform/CharacterInput.h"

namespace shooter {

// The layouts a control set can have. With AimReticle the character also shows where the aim points.
enum class ControlScheme { TwinSticks = 0, AimReticle = 1 };

class ControlSet : public InputSource {
 public:
  // Movement: smoothed horizontal (eases towards the raw value), raw horizontal and vertical, -1..1.
  virtual float horizontal() const = 0;
  virtual float horizontalRaw() const = 0;
  virtual float verticalRaw() const = 0;
  // The move stick (or keys) as a vector, -1..1 each; digging takes its direction from it.
  virtual engine::Vec2 moveStick() const = 0;

  // The aim stick's direction (x, y), -1..1 each. The character writes it too when it auto-aims.
  virtual float aimX() const = 0;
  virtual float aimY() const = 0;
  virtual void SetAim(float x, float y) = 0;
  // A shot is wanted: set on a tap or on releasing a drag, cleared by AckShooting.
  virtual bool shoot() const = 0;
  virtual void SetShoot(bool value) = 0;
  // The aim stick is being dragged.
  virtual bool aiming() const = 0;
  virtual void SetAiming(bool value) = 0;
  // The last shot was asked for by a tap: the character picks the target.
  virtual bool autoAim() const = 0;
  virtual void SetAutoAim(bool value) = 0;
  // While locked the aim stays where the shot went (a burst keeps its direction).
  virtual bool aimLocked() const = 0;
  virtual void LockAim() = 0;
  virtual void UnlockAim() = 0;
  // The weapon took the shot: the shoot request is used up.
  virtual void AckShooting() = 0;
  // Whether the score board is asked for (held key or button).
  virtual bool showScoreboard() const = 0;

  virtual ControlScheme controlScheme() const = 0;
  // Shows the on-screen layout (phones) or hides it (keys and gamepad only).
  virtual void SetMobileLayout(bool on) = 0;
  virtual bool mobileLayout() const = 0;

  // The on-screen sticks (nullptr without an on-screen layout), for hints that watch whether they are held.
  virtual engine::Joystick* moveJoystickView() const = 0;
  virtual engine::Joystick* aimJoystickView() const = 0;

  // The grenade button and its cool-down image (filled 0..1, shown while cooling down).
  virtual void ShowGrenadeButton(bool visible) = 0;
  virtual void SetGrenadeProgress(bool visible, float fill) = 0;

  // Raised as the buttons go down and up, for the HUD and hints; the character reads the same presses from
  // its records instead.
  engine::UiEvent<> onJumpPressed;
  engine::UiEvent<> onJumpReleased;
  engine::UiEvent<> onGrenade;
  engine::UiEvent<> onMelee;
};

}  // namespace shooter
