#pragma once
// The hero of the sandbox: the template's movement driven by one CharacterInput per fixed step, with the
// match's feel for the jump pack and digging, and a test gun whose shots cut the terrain. It is where
// moving, flying and digging are tuned; the match's own character builds on the same movement and records.
// The records come from `input` (the control set for a human, a script or a recording otherwise); a
// control set in `controls`, when there is one, is told what the hero did with them (the shot taken, the
// aim held during it). Without a source the hero stands idle. Put the hero on its object before its
// CharacterMovement: then each step's record reaches the movement in that same step.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"
#include "platform/CharacterData.h"
#include "platform/CharacterInput.h"
#include "platform/ControlSet.h"
#include "shooter/CharacterMovement.h"

namespace shooter {

class SandboxHero : public engine::Component {
 public:
  engine::Ref<InputSource> input;
  engine::Ref<ControlSet> controls;
  engine::Ref<engine::GameObject> look;
  engine::Ref<engine::GameObject> gun;
  engine::Ref<engine::GameObject> jetpackEffect;  // shown while the pack fires

  float jetpackFuelCapacity = 5;     // seconds of thrust
  float jetpackReloadDelay = 5;      // pause after thrust before fuel refills
  float jetpackReloadPerSecond = 5;
  float digTreshold = 0.2f;          // seconds between two digs
  engine::Vec2 digSize{2.8f, 2.8f};
  float shotsPerSecond = 4;
  float projectileSpeed = 36;
  std::string projectile = "SandboxBullet";
  // The looks keys 1, 2 and 3 switch between, the one worn now, and the hat every look wears.
  std::vector<CharacterData> characters;
  CharacterData current;
  int hat = -1;
  float feetOffset = 0.75f;

  float fuel() const { return fuel_; }
  int digs() const { return digs_; }
  int shots() const { return shots_; }
  int powerUpsReceived() const { return powerUps_; }
  int weaponsGrabbed() const { return weapons_; }
  bool facingRight() const { return facingRight_; }
  bool jumpHeld() const { return jumpHeld_; }
  bool aimLocked() const { return aimLocked_; }
  // The record of the last fixed step.
  const CharacterInput& lastInput() const { return last_; }

  // The cut a dig in `direction` (the stick's raw x and y) makes from the body centre `position`: 0.3 m
  // along the direction, raised by 0.458 for a sideways dig (almost no vertical part) or by 0.34 otherwise.
  static engine::Vec2 DigCenter(engine::Vec2 position, engine::Vec2 direction);

  // The remote calls a pickup sends the hero that collected it (registered by RegisterCalls): a power-up
  // refills the jump pack; a weapon is counted (its look is put on by the pickup on every client).
  void ReceivePowerUp(int itemId, int spawnPoint);
  void GrabWeapon(int itemId, int spawnPoint);
  static void RegisterCalls();
  // Puts on another hero's look, gun and numbers (speed and jump force).
  void SwitchHero(const CharacterData& data);
  // The gun sheet of a weapon of the template's weapon data; empty for a name it does not have.
  static std::string GunSheet(const std::string& weapon);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override { TryDig(collision); }
  void OnCollisionStay2D(const engine::Collision2D& collision) override { TryDig(collision); }

 private:
  void TryDig(const engine::Collision2D& collision);
  void Jump();
  void StepShooting(const CharacterInput& in);
  void Shoot(engine::Vec2 direction);
  engine::Vec2 MuzzlePosition() const;
  engine::Vec2 AutoAimDirection() const;

  engine::Ref<CharacterMovement> movement_;
  CharacterInput last_;
  engine::Vec2 lockedAim_;
  float fuel_ = 0;
  float sinceThrust_ = 1e6f;
  float digTimer_ = 1e6f;
  float shotTimer_ = 1e6f;
  float footstepTimer_ = 0;
  int footstep_ = 0;
  int digs_ = 0;
  int shots_ = 0;
  int powerUps_ = 0;
  int weapons_ = 0;
  bool jumpHeld_ = false;
  bool shotWanted_ = false;
  bool shotAutoAim_ = false;
  bool aimLocked_ = false;
  bool facingRight_ = true;
};

}  // namespace shooter
