#pragma once
// The component every networked object carries: its view id, its owner, the spawn values it was created
// with, and the way to send it remote calls. A local copy built without the network (the menu's hero
// preview) has no NetworkView; IsPreview tells such copies apart.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "net/engine/ValueConvert.h"
#include "platform/RoomService.h"

namespace net {

class NetworkSystem;

class NetworkView : public engine::Component {
 public:
  int viewId() const { return viewId_; }
  // Actor number of the owner; 0 for room objects and scene views, which the master client drives.
  int ownerActor() const { return owner_; }
  bool isRoomObject() const { return owner_ == 0; }
  bool isSceneView() const { return SceneViewIds::IsSceneView(viewId_); }
  const std::string& prefab() const { return prefab_; }
  const std::vector<Value>& spawnData() const { return spawnData_; }
  // Whether this client drives the object: it owns it, or it is the master and the object is the room's.
  bool IsMine() const;

  // Sends `method` with the arguments to the object's copies. Returns false when not in a room.
  template <typename... Args>
  bool Call(std::string_view method, CallTarget target, const Args&... args) {
    return SendCall(method, target, {ToValue(args)...});
  }
  bool SendCall(std::string_view method, CallTarget target, std::vector<Value> args);

  NetworkSystem* system() const { return system_; }

  // A networked object, or a local copy that has no view?
  static bool IsPreview(const engine::GameObject& object) { return object.GetComponent<NetworkView>() == nullptr; }

  void OnDestroy() override;

 private:
  friend class NetworkSystem;
  NetworkSystem* system_ = nullptr;
  int viewId_ = 0;
  int owner_ = 0;
  std::string prefab_;
  std::vector<Value> spawnData_;
};

}  // namespace net
