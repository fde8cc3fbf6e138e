#pragma once
// A thrown grenade: a room object, so the master client creates it (whoever threw it) and drives it; every
// other client shows a copy. Its spawn values are the throw's velocity (2 floats), the thrower's player id
// and the thrower's power-up count.
//
// The driver flies it under physics, sends CollisionSound to all on each collision (none when it bounces
// off the driver's own human character) and, `delay` seconds after its creation, sends Explode (power-up
// count) to all. Every client then shows the blast and hides the grenade; the driver alone cuts a square of
// 3 x radius a side out of the terrain at the grenade, then hurts what lies within `radius` and is reached
// by a ray from the grenade (cover shields): crates for damage x crateDmgModifier, tutorial dummies and
// live characters for damage (the thrower too), through the match's combat hooks; then it removes the
// grenade from the room. A grenade explodes once, however many Explode calls reach it.
//
// Stream: the driver writes its position (2 floats) and then its rotation (degrees) at every serialization
// tick; a copy moves toward the position by linear interpolation with factor 10 x frame time and turns
// toward the rotation by at most 400 degrees a second, along the plain difference of the two angles.
// When the master switches, the new master's copy takes over the flight and the fuse where they stand.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"
#include "match/arena/ArenaMatch.h"
#include "net/engine/NetworkStream.h"

namespace bb {

class MatchContext;

struct GrenadePose {
  engine::Vec2 position;
  float rotation = 0;  // degrees
};

// A copy's step of `seconds` toward the streamed pose: linear interpolation of the position with factor
// 10 x seconds (at most all the way), and a turn of at most 400 degrees a second along the plain difference.
GrenadePose FollowStream(GrenadePose current, GrenadePose streamed, float seconds);

class Grenade : public engine::Component, public net::NetworkStreamHook {
 public:
  static constexpr const char* ExplodeCall = "Explode";
  static constexpr const char* CollisionSoundCall = "CollisionSound";
  static constexpr float CopyFollowRate = 10;   // the copies' interpolation factor per second
  static constexpr float CopyTurnSpeed = 400;   // degrees per second
  static constexpr float CutSidePerRadius = 3;  // the terrain cut's side, in blast radii

  int damage = 60;
  float radius = 3;  // metres
  float delay = 2;   // fuse, seconds from creation
  float crateDmgModifier = 5;
  std::string impactSound = "GrenadeBounce";
  std::string explosionEffect = "Explosion";
  std::string explosionSound = "Explosion";

  // Asks for a grenade thrown from `at`: every client runs it when the thrower's throw call arrives; only
  // the master client's request creates the room object (returned), elsewhere it does nothing (nullptr).
  static engine::GameObject* Throw(MatchContext& context, engine::Vec3 at, engine::Vec2 velocity, int throwerId,
                                   int powerUps);

  int ThrowerId() const { return throwerId_; }
  int PlayerPowerUps() const { return playerPowerUps_; }
  bool Exploded() const { return exploded_; }
  bool Driving() const { return driving_; }
  engine::Vec2 MoveTo() const { return moveTo_; }
  float RotTo() const { return rotTo_; }
  // Collision sounds played here so far.
  int CollisionSounds() const { return collisionSounds_; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

  // On every client: the blast (once). As a call it counts only from the master, which drives grenades.
  void Explode(int powerUps);
  void CollisionSound();
  static void RegisterCalls();

  void OnStreamWrite(net::StreamWriter& stream) override;
  void OnStreamRead(net::StreamReader& stream) override;

 private:
  // Flies under physics on the driver; follows the stream, with no collisions of its own, on a copy.
  void Drive(bool driving);
  void ExplodeCalled(int powerUps, const net::CallInfo& info);
  void Blast(int powerUps);
  void Hide();
  // Leaves the match's list of live grenades (at the blast: nothing is left to run from).
  void LeaveArena();
  // The match the grenade joined at its start (the scene's, until then).
  ArenaMatch* Match() const;

  ArenaMatchLink match_;

  int throwerId_ = -1;
  int playerPowerUps_ = 0;
  engine::Vec2 moveTo_;
  float rotTo_ = 0;
  float age_ = 0;
  bool started_ = false;
  bool driving_ = false;
  bool fuseDone_ = false;
  bool exploded_ = false;
  bool removed_ = false;  // its removal from the room has been asked for here
  int collisionSounds_ = 0;
};

}  // namespace bb
