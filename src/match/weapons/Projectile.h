#pragma once
// One pellet or bullet in flight, taken from the effect pool for each pellet of a shot and given back when
// it ends. Every frame it speeds up (or slows down) along its facing axis, moves, and sweeps a circle of
// hitRadius over the path; the hits are looked at in path order and the first that counts ends it:
// the shooter's own character, pickups and portals are flown through; terrain is cut at the hit point; an
// explosive projectile explodes on anything else; characters (or their shield, while protected), crates
// and tutorial dummies take the hit. Copies on other clients show the same flight and effects; only the
// owner's copy (ShotOwner::mine) deals damage and cuts terrain, through the combat hooks.
//
// It also ends, without an effect, on the frame after reaching maxDistance (the last step is shortened to
// stop exactly there), or on leaving the map's bounds; it ends with its impact effect when its lifetime is
// up. Once ended it hides and goes back to the pool destroyDelay seconds later.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "match/weapons/CombatHooks.h"
#include "platform/EffectPool.h"

namespace engine {
struct RaycastHit2D;
}

namespace bb {

// An effect and a sound shown where something is hit; either may be empty.
struct HitLook {
  std::string effect;
  std::string sound;
};

// What a projectile acts on, besides its shot: the effect pool it came from and shows its effects with, the
// hooks its owner's hits go out through, and the map's bounds (centre offset and half extents).
struct ProjectileWorld {
  shooter::EffectPool* pool = nullptr;
  CombatHooks* hooks = nullptr;
  bool hasBounds = false;
  engine::Vec2 boundOffset;
  engine::Vec2 bounds;
};

// One flight: what the shot hands the projectile.
struct ProjectileLaunch {
  float speed = 36;        // metres per second
  float acceleration = 0;  // metres per second squared, along the flight (negative slows it)
  int direction = 1;       // +1 along the facing axis, -1 against it (a character facing left)
  float lifetime = 0;      // seconds; 0: unlimited
  int powerUps = 0;        // the shooter's power-up count
  float maxDistance = 0;   // metres; 0: unlimited
  engine::Vec2 stampSize{2, 2};
  bool destroyWhenOwnerDies = false;
  ShotOwner owner;
  int damage = 0;
};

class Projectile : public engine::Cloneable<Projectile> {
 public:
  float hitRadius = 0.1f;
  bool alwaysFaceMoveDirection = true;
  // A slowing projectile stops rather than turning back.
  bool keepVelocityAboveZero = false;
  float explosionRadius = 0;  // 0: no explosion
  float destroyDelay = 0;     // seconds between ending and going back to the pool
  HitLook bodyHit{"BodyHit", ""};
  HitLook shieldHit{"ShieldHit", ""};
  HitLook obstacleHit{"ObstacleHit", ""};
  HitLook crateHit{"ObstacleHit", "CrateHit"};
  HitLook explosion{"Explosion", "Explosion"};

  // Starts a flight from the object's position along its rotation (degrees).
  void Reset(const ProjectileLaunch& launch, const ProjectileWorld& world);

  // One frame of `seconds`; the engine calls it from Update with the frame time.
  void Step(float seconds);
  void Update() override;

  // Ends the flight now (hides it; back to the pool after destroyDelay).
  void StartDestruction();
  // The blast of an explosive projectile at its position: only the owner's copy hurts and cuts.
  void Explode();

  bool Ended() const { return destroyNow_; }
  bool MaxDistanceReached() const { return maxDistanceReached_; }
  float Travelled() const { return curDistance_; }
  float CurSpeed() const { return curSpeed_; }
  float FlightTime() const { return curLifetime_; }
  engine::Vec2 StartPosition() const { return startPosition_; }
  const ProjectileLaunch& Launch() const { return launch_; }

 private:
  // Acts on one swept hit; true when it ends the flight.
  bool CheckHit(const engine::RaycastHit2D& hit);
  void Show(const HitLook& look, engine::Vec2 where);
  void Cut(engine::Vec2 center);
  void SetVisible(bool visible);
  bool OutOfBounds(engine::Vec2 position) const;

  ProjectileLaunch launch_;
  ProjectileWorld world_;
  float curSpeed_ = 0;
  float curLifetime_ = 0;
  float curDistance_ = 0;
  float curDestroyDelay_ = 0;
  bool destroyNow_ = false;
  bool maxDistanceReached_ = false;
  bool returned_ = false;
  engine::Vec2 lastPos_;
  engine::Vec2 startPosition_;
};

}  // namespace bb
