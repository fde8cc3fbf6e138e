#pragma once
// Pickups lying on the map and the spawner that keeps a power-up coming back at its point. A character
// (collider tagged "Player") touching a pickup collects it once; the master client then tells the character
// over the room service:
//   power-up pickup: ReceivePowerUp(item id, spawn point) to all through the server, buffered;
//   weapon pickup:   GrabWeapon(item id, spawn point) to all through the server.
// The item id and spawn point are the first two values of the pickup's spawn data (spawn point -1: the id
// indexes the map's spawnable list).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"
#include "platform/RoomService.h"

namespace shooter {

inline constexpr std::string_view ReceivePowerUpCall = "ReceivePowerUp";
inline constexpr std::string_view GrabWeaponCall = "GrabWeapon";

// How pickups reach the network: whether this client is the master, the view id of an object's networked
// view (0 when it has none), sending a remote call and removing a room object. Set once by the match scene
// (UseRoom wires it to the room service); while it is not set a pickup is collected locally only.
struct PickupNetwork {
  std::function<bool()> isMasterClient;
  std::function<int(const engine::GameObject&)> viewIdOf;
  std::function<void(int viewId, std::string_view method, net::CallTarget target, std::vector<net::Value> args)> sendCall;
  std::function<void(int viewId)> destroyObject;

  bool connected() const { return static_cast<bool>(sendCall); }
  // Sends through `room`, which must outlive the pickups (the match scene's room client).
  void UseRoom(net::RoomService& room, std::function<int(const engine::GameObject&)> viewIds);
  static PickupNetwork& Current();
};

class Pickup : public engine::Component {
 public:
  // Collected by a character (and so gone for everyone).
  virtual bool collected() const = 0;
  // Raised on every client when a character collects it, with the character's object.
  engine::UiEvent<engine::GameObject&> onCollected;
};

// Spawns a power-up at its point when the master client has none lying there, every `interval` seconds.
class ItemSpawner : public engine::Component {
 public:
  float interval = 10;
  // The match's SpawnPowerUp: creates a pickup at the position and returns it (nullptr when refused).
  std::function<engine::GameObject*(engine::Vec3)> spawnPowerUp;
};

}  // namespace shooter
