#pragma once
// The engine side of the room's networked objects, as the game sees it: which scene object is which view,
// building and removing networked objects, and the fixed views of a scene. The room client's network
// system implements it; game code reaches it through the match context.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/RoomService.h"

namespace net {

class NetworkObjects {
 public:
  NetworkObjects() = default;
  virtual ~NetworkObjects() = default;
  NetworkObjects(const NetworkObjects&) = delete;
  NetworkObjects& operator=(const NetworkObjects&) = delete;

  // The room client these objects belong to.
  virtual RoomService& Room() = 0;
  // The view id of `object` when it is one of these objects; 0 when it is not networked here (a local
  // object, or another client's in a test scene that holds two).
  virtual int ViewIdOf(const engine::GameObject& object) const = 0;
  // Whether `object` carries a network view at all (of any client).
  virtual bool IsNetworked(const engine::GameObject& object) const = 0;
  // The values `object` was created with; empty for a scene view or an object not networked here.
  virtual std::vector<Value> SpawnDataOf(const engine::GameObject& object) const = 0;
  // A networked object owned by this client, or one owned by the room (master only; nullptr elsewhere),
  // built from the prefab of that name on every client.
  virtual engine::GameObject* CreateNetworked(const std::string& prefab, engine::Vec3 position, float rotation,
                                              std::vector<Value> spawnData, bool roomOwned) = 0;
  // Removes a networked object on every client (owner, or master for the room's); false when refused.
  virtual bool DestroyNetworked(engine::GameObject& object) = 0;
  // Gives an object of the scene its fixed id (SceneViewIds), the same on every client; false when the id
  // is outside the scene block.
  virtual bool AddSceneObject(engine::GameObject& object, int viewId) = 0;

  // Expires when these objects' system is gone, for holders that may outlive it.
  std::weak_ptr<const int> Lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace net
