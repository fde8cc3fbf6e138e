#pragma once
// The one object of a match scene through which the game reaches the room: the room service and its
// networked objects, the shared simulation tick and clock, and who drives what.
//
// Who drives what: the local human drives its own character; the master client drives the room's objects
// (bots, crates, pickups, grenades, the scene's views); every other object here is a copy that follows its
// driver. When the master switches, the context raises onOwnershipChanged from inside the room's callback,
// before any Update of that frame, so the new master takes over bots, crates and grenades at once; it is
// raised too when this client joins or leaves a room.
//
// Found through the scene: For(object) gives the context of that object's room (the one whose networked
// objects it is among), InScene() the first one loaded. A scene holds one context per room client (tests
// put two clients into one scene). Frame thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"
#include "platform/NetworkObjects.h"
#include "platform/RoomService.h"

namespace bb {

class MatchContext : public engine::Component, private net::RoomCallbacks {
 public:
  MatchContext();
  ~MatchContext() override;

  // Raised with DrivesRoomObjects() after it may have changed: master switched, room joined or left.
  engine::UiEvent<bool> onOwnershipChanged;

  // Serves the room of `objects` (the scene builder calls this once, right after adding the context).
  void Use(net::NetworkObjects& objects);
  // The room client and its object side; nullptr before Use or once they are gone.
  net::NetworkObjects* objects() const;
  net::RoomService* room() const;
  bool InRoom() const;

  // The context serving `object`: the one whose networked objects it is among, else the scene's first.
  static MatchContext* For(const engine::GameObject& object);
  static MatchContext* InScene();

  // The shared simulation tick: fixed steps run since the context started. Inside a FixedUpdate it is the
  // number of the step being run (the first step is 0), the same for every component of the step.
  long tick() const { return tick_; }
  // The room's shared clock in seconds (0 outside a room).
  double ServerTime() const;

  // Who drives what.
  int LocalActor() const;
  bool IsMasterClient() const;
  // This client drives the room's objects: it is in a room and its master.
  bool DrivesRoomObjects() const;
  // This client drives `object`: it owns it, or the object is the room's and this client is the master.
  // An object without a network view is local to this client and driven here.
  bool Drives(const engine::GameObject& object) const;
  // `object` is the character of the human playing on this client (owned here, not a room object).
  bool IsLocalHuman(const engine::GameObject& object) const;
  // The view id of one of this room's networked objects; 0 for any other object.
  int ViewIdOf(const engine::GameObject& object) const;
  // The values one of this room's networked objects was created with (empty for any other).
  std::vector<net::Value> SpawnDataOf(const engine::GameObject& object) const;

  // Reaching the room. Each returns false (or nullptr) when it could not be done: no room, an object
  // without a view, a room object asked for by a client that is not the master.
  bool SendCall(const engine::GameObject& target, std::string_view method, net::CallTarget to,
                std::vector<net::Value> args);
  bool Destroy(engine::GameObject& object);
  engine::GameObject* Instantiate(const std::string& prefab, engine::Vec3 position, float rotation = 0,
                                  std::vector<net::Value> spawnData = {});
  engine::GameObject* InstantiateRoomObject(const std::string& prefab, engine::Vec3 position, float rotation = 0,
                                            std::vector<net::Value> spawnData = {});
  // Gives an object of the scene its fixed view id (net::SceneViewIds), the same on every client; false
  // before Use or for an id outside the scene block. Works before the room is joined: calls meet once it is.
  bool AddSceneView(engine::GameObject& object, int viewId);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Counts the fixed steps after every component's FixedUpdate of the step.
  struct StepCounter : engine::EngineSystem {
    MatchContext* owner = nullptr;
    void OnFixedStep() override { ++owner->tick_; }
  };

  void Detach();
  void StopCounting();
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnMasterClientSwitched(const net::Player& newMaster) override;

  net::NetworkObjects* objects_ = nullptr;
  std::weak_ptr<const int> objectsLifetime_;
  StepCounter counter_;
  long tick_ = 0;
  bool counting_ = false;
};

}  // namespace bb
