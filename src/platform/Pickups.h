#pragma once
// Pickups lying on the map and the spawner that keeps a power-up coming back at its point. Both reach the
// room only through the scene's match context. A character (collider tagged "Player") touching a pickup
// collects it once; the master client then tells the character over the room service:
//   power-up pickup: ReceivePowerUp(item id, spawn point) to all through the server, buffered;
//   weapon pickup:   GrabWeapon(item id, spawn point) to all through the server.
// The item id and spawn point are the first two values of the pickup's spawn data (spawn point -1: the id
// indexes the map's spawnable list). A pickup in a scene without a match context, or before its context
// is in a room, is inert: touching it does nothing (the missing context is logged once, as the scene's
// fault).
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace shooter {

inline constexpr std::string_view ReceivePowerUpCall = "ReceivePowerUp";
inline constexpr std::string_view GrabWeaponCall = "GrabWeapon";

class Pickup : public engine::Component {
 public:
  // Collected by a character (and so gone for everyone).
  virtual bool collected() const = 0;
  // Raised on every client when a character collects it, with the character's object.
  engine::UiEvent<engine::GameObject&> onCollected;
};

// Spawns a power-up at its point when the master client has none lying there, every `interval` seconds.
// A try that falls due while this client does not drive the room's objects waits until it does, so a new
// master (or a client that has just joined its room) spawns at once.
class ItemSpawner : public engine::Component {
 public:
  float interval = 10;
  // The first try comes at once instead of after one interval.
  bool spawnAtStart = false;
  // The match's SpawnPowerUp: creates a pickup at the position and returns it (nullptr when refused).
  std::function<engine::GameObject*(engine::Vec3)> spawnPowerUp;
};

}  // namespace shooter
