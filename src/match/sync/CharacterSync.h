#pragma once
// A character's network sync: the state its owner streams 30 times a second (CharacterState), and how a
// copy owned elsewhere follows it. It sits on the character's object beside its Movement component and
// holds the fields the character controller reads and writes; the controller calls the discrete
// corrections when its remote calls arrive.
//
// Owner or copy: the character is a copy when its Movement is not the owner's (Movement::isOwner, which
// the controller sets from the network view when it spawns). The network system calls the stream hooks:
// OnStreamWrite on the owner at every stream tick, OnStreamRead on every other client. A menu preview has
// no network view, so neither runs; it does not follow either, since its Movement is the owner's.
//
// A copy, per record read: the received position becomes networkPos, pushed ahead by the received
// velocity times the lag (how long ago the server relayed the record, on the room's clock); the aim point
// is shifted by where the copy is shown against where the owner is. Per physics step it moves toward
// networkPos with a smooth-damp whose time constant tightens while it is far (0.2 s within 0.1 m, 0.1 s
// beyond 0.5 m, 0.05 s beyond 1 m) and snaps onto it beyond 3 m.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/UiEvent.h"
#include "match/sync/CharacterState.h"
#include "platform/Movement.h"
#include "platform/NetworkStream.h"

namespace bb {

class CharacterSync : public engine::Component, public net::NetworkStreamHook {
 public:
  static constexpr float kSnapDistance = 3.0f;

  // Settings, set by whoever builds the character.
  // The room's shared clock in seconds (RoomService::ServerTime); without it the lag counts as 0.
  std::function<double()> roomClock;
  // The snap line ("FORCE distance: ...") goes to the log only in development builds.
  bool developmentLog = true;

  // The controller's fields that the stream carries. The owner's are written; a copy's are set on read.
  engine::Vec3 mousePos;  // aim point in world space (z 0)
  bool moving = false;
  bool isFalling = false;
  float xInput = 0;
  bool jumpPressed = false;
  engine::Vec3 lastAimPos;  // unit aim direction (z 0)
  int powerUpsPickedUp = 0;
  int hp = 0;
  int maxHealth = 0;

  // The sync's own state, as the controller sees it.
  engine::Vec2 networkPos;       // last received position, extrapolated
  engine::Vec2 networkVelocity;  // last received velocity
  engine::Vec3 nMousePos;        // received aim point (z 0)
  engine::Vec3 nLastAimPos;      // received aim direction (z 0)
  float lag = 0;                 // seconds between the server's relay of the last record and its reading
  int lagCounter = 0;            // records read since the last snap
  int mouseLagCounter = 0;       // records read
  float smoothTime = 0.1f;
  float networkDistance = 0;  // how far the copy was from networkPos at the last physics step
  engine::Vec2 velocity;      // the smooth-damp's speed

  // Raised when hp is set lower than it was (the controller restarts its healTimer).
  engine::UiEvent<> onHealthLowered;
  // Every change of hp goes through here.
  void SetHealth(int value);

  // Whether this character follows the network: its Movement exists and is not the owner's.
  bool IsCopy() const;

  // The owner's state as the stream carries it.
  CharacterState CaptureState() const;
  // Reading, on a copy: applies a received state relayed by the server at `relayTime`, read at `now`
  // (both on the room's clock).
  void ApplyState(const CharacterState& state, double relayTime, double now);
  // Following, on a copy: one physics step of `deltaTime` seconds toward networkPos.
  void Follow(float deltaTime);

  // Discrete corrections, on every client, called by the controller's remote calls.
  // Shoot: placed at the sent position with the sent velocity; the sent aim point is taken as it is.
  void ApplyShoot(engine::Vec3 aimPoint, engine::Vec2 position, engine::Vec2 sentVelocity);
  // TriggerDeadZone: placed at the sent position.
  void ApplyDeadZone(engine::Vec2 position);
  // A portal's teleport: placed at (x, y, 0) at once.
  void Teleport(engine::Vec3 newPos);

  // Records refused since the character was made (out of range, cut short, of another kind).
  int RefusedRecords() const { return refusedRecords_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnStreamWrite(net::StreamWriter& stream) override;
  void OnStreamRead(net::StreamReader& stream) override;

 private:
  void PlaceAt(engine::Vec2 position);
  void Refuse(const std::string& why);

  engine::Ref<shooter::Movement> movement_;
  CharacterStateEncoder encoder_;
  CharacterState held_;
  int refusedRecords_ = 0;
};

}  // namespace bb
