#pragma once
// The gun a character holds: its settings, its fire control (run by the owner's client) and its shot (run
// on every client from the character's shoot call, with the same seed everywhere). Mounted as a child of
// the character's weapon mount, whose rotation is the aim; a character facing left is mirrored (its
// horizontal scale is negative), which the shot reads as flying against the weapon's facing axis.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "match/weapons/FireControl.h"
#include "match/weapons/Projectile.h"
#include "match/weapons/WeaponSettings.h"

namespace bb {

class Weapon : public engine::Cloneable<Weapon> {
 public:
  WeaponSettings settings;
  ShotOwner owner;
  ProjectileWorld world;
  // The owner's client plays the dry click for its local human only.
  bool localHuman = false;

  // The character's shoot command: send the shot (with its seed) to every client. Called once per shot.
  std::function<void(engine::Vec2 aim)> onShoot;
  // The character acknowledges a taken shot (fired, burst or dry) on its controls.
  std::function<void()> onAcknowledge;
  // The first dry shot of a trigger pull: the HUD shakes (DryShotShake) and flashes the ammunition pips.
  std::function<void()> onDryShot;

  // A weapon with these settings, fresh (full clip and reserve, ready).
  void Configure(WeaponSettings newSettings);
  // Starts fresh with the fields' settings unless Configure did already (steps may come before Start).
  void Start() override;
  // Kickback return, on every client.
  void Update() override;

  // Owner's client: one step of the fire control; the events it raised have been handed to the callbacks.
  // Not called while the match is over or the HUD menu is open (the kickback still returns).
  FireEvents StepFireControl(float seconds, const FireInput& input);
  // Every client: fires one shot's pellets from the muzzle. `seed` comes with the shot so every client
  // draws the same inaccuracy. Projectiles come from the world's pool by the settings' projectile name.
  void Shoot(int powerUpsPickedUp, int seed);

  const FireControl& FireState() const { return fire_; }
  FireControl& FireState() { return fire_; }
  // The muzzle in world space.
  engine::Vec2 ShootPointPosition() const;

 private:
  FireControl fire_;
  bool configured_ = false;
};

// Mounts a new weapon object under `mount` (the character's weapon mount): its gun picture and a Weapon
// with the settings given.
Weapon& MountWeapon(engine::GameObject& mount, const shooter::WeaponData& data, WeaponSettings settings);

}  // namespace bb
