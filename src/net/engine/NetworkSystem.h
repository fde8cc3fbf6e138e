#pragma once
// The room client in the frame loop: an engine system that services the client between the fixed steps
// and Update, and the object sink that builds networked objects from the prefab registry, runs remote
// calls on their components, feeds their stream hooks and follows the master's scene loads. While a scene
// loads, every incoming message waits, in order, until it has been built.
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "net/client/RoomClient.h"
#include "net/engine/NetworkView.h"
#include "platform/NetworkObjects.h"

namespace net {

class NetworkSystem final : public engine::EngineSystem, public ObjectSink, public NetworkObjects {
 public:
  explicit NetworkSystem(RoomClient& client);
  ~NetworkSystem() override;
  NetworkSystem(const NetworkSystem&) = delete;
  NetworkSystem& operator=(const NetworkSystem&) = delete;

  // The game's system: the first one made and still alive (tests may make more); nullptr when none.
  static NetworkSystem* Main();
  RoomService& service() { return client_; }
  RoomClient& client() { return client_; }

  // A networked object owned by this client, built from the prefab of that resource name on every client.
  engine::GameObject* Instantiate(const std::string& prefab, engine::Vec3 position, float rotation = 0,
                                  std::vector<Value> spawnData = {});
  // A room object (driven by the master client). On a client that is not the master: nullptr, nothing
  // sent, and only a quiet info line, since game code asks on every client and the master's request counts.
  engine::GameObject* InstantiateRoomObject(const std::string& prefab, engine::Vec3 position, float rotation = 0,
                                            std::vector<Value> spawnData = {});
  // Destroys a networked object on every client (owner, or master); false when refused or not networked.
  bool Destroy(engine::GameObject& object);
  // Scene builders give the scene's networked objects their fixed ids (SceneViewIds), the same on every
  // client, so that their calls meet. An id outside SceneViewIds::First..End-1 is an error: logged, and the
  // view is left off the network.
  NetworkView& AddSceneView(engine::GameObject& object, int viewId);
  NetworkView* FindView(int viewId);
  // The master loads a scene for the whole room (with scene sync on, every client follows).
  bool LoadScene(const std::string& scene);

  // NetworkObjects
  RoomService& Room() override { return client_; }
  int ViewIdOf(const engine::GameObject& object) const override;
  bool IsNetworked(const engine::GameObject& object) const override;
  std::vector<Value> SpawnDataOf(const engine::GameObject& object) const override;
  engine::GameObject* CreateNetworked(const std::string& prefab, engine::Vec3 position, float rotation,
                                      std::vector<Value> spawnData, bool roomOwned) override;
  bool DestroyNetworked(engine::GameObject& object) override { return Destroy(object); }
  bool AddSceneObject(engine::GameObject& object, int viewId) override;

  // EngineSystem
  void OnDispatch() override;

  // ObjectSink
  void OnObjectCreated(const ObjectInfo& object) override;
  void OnObjectDestroyed(int viewId) override;
  void OnCall(const CallInfo& info, std::string_view method, const std::vector<Value>& args) override;
  void WriteStreams(std::vector<StreamEntry>& out) override;
  void ReadStream(const StreamEntry& entry, int sender, double serverTime) override;
  void OnLoadScene(std::string_view scene) override;
  bool IsDispatchPaused() const override;
  // True once an object was built since the frame's last start point, so that its Start comes before
  // the calls and streams that follow its creation.
  bool IsWaitingForStarts() const override;

 private:
  friend class NetworkView;
  void Forget(const NetworkView& view);
  engine::GameObject* Create(const std::string& prefab, engine::Vec3 position, float rotation,
                             std::vector<Value> spawnData, bool roomOwned);

  RoomClient& client_;
  std::map<int, engine::Ref<NetworkView>> views_;
  bool builtSinceStart_ = false;
};

}  // namespace net
