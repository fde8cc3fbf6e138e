/*
 * Connects the room client to the engine: it services the client in the dispatch step and, as its
 * object sink, turns incoming messages into prefab instances, remote calls, stream reads and scene
 * loads. Objects made locally take the same path, since Create asks the client and the client
 * answers through OnObjectCreated. The map from view id to view is the shared state: creation
 * fills it, destruction and Forget empty it, and calls and streams look their objects up in it. A
 * view's pointer back to its system is set only while the view is on the network.
 */
#include "net/engine/NetworkSystem.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkStream.h"

namespace net {
namespace {

constexpr std::string_view kLog = "Network";

// Living systems in order of construction, so the front one is the oldest still alive and becomes
// the main one.
std::vector<NetworkSystem*>& Systems() {
  static std::vector<NetworkSystem*> systems;
  return systems;
}

}  // namespace

NetworkSystem::NetworkSystem(RoomClient& client) : client_(client) {
  client_.SetObjectSink(this);
  Systems().push_back(this);
  // The provider captures nothing and looks up the main system on each call, so it stays valid
  // after this system is gone and then gives the next one or nullptr.
  SetMainRoomServiceProvider([]() -> RoomService* {
    NetworkSystem* main = Main();
    return main ? &main->service() : nullptr;
  });
}

NetworkSystem::~NetworkSystem() {
  client_.SetObjectSink(nullptr);
  // Views may outlive the system. Clearing their pointer makes IsMine and SendCall return false
  // and keeps OnDestroy from calling Forget on a dead system.
  for (auto& [id, view] : views_)
    if (auto* live = view.get()) live->system_ = nullptr;
  std::erase(Systems(), this);
}

NetworkSystem* NetworkSystem::Main() { return Systems().empty() ? nullptr : Systems().front(); }

void NetworkSystem::OnDispatch() {
  // The frame's start point has passed since the last dispatch: whatever was built then has started.
  builtSinceStart_ = false;
  // Must come after the reset above: objects built while the client is serviced set the flag again
  // for this frame.
  client_.Service();
}

engine::GameObject* NetworkSystem::Instantiate(const std::string& prefab, engine::Vec3 position, float rotation,
                                               std::vector<Value> spawnData) {
  return Create(prefab, position, rotation, std::move(spawnData), false);
}

engine::GameObject* NetworkSystem::InstantiateRoomObject(const std::string& prefab, engine::Vec3 position,
                                                         float rotation, std::vector<Value> spawnData) {
  return Create(prefab, position, rotation, std::move(spawnData), true);
}

// Shared path of player-owned and room-owned objects. An unknown prefab is refused before the
// client is asked, so no request goes out for something this side cannot build.
engine::GameObject* NetworkSystem::Create(const std::string& prefab, engine::Vec3 position, float rotation,
                                          std::vector<Value> spawnData, bool roomOwned) {
  if (!engine::Prefabs::Has(prefab)) {
    engine::Log::Error(kLog, "no prefab \"{}\" to instantiate", prefab);
    return nullptr;
  }
  // The client builds the object through OnObjectCreated before it returns.
  const int viewId = client_.CreateObject(prefab, {position.x, position.y, position.z}, rotation,
                                          std::move(spawnData), roomOwned);
  // View id 0 means the client created nothing. The lookup can also fail with a valid id, when
  // building the prefab failed.
  NetworkView* view = viewId == 0 ? nullptr : FindView(viewId);
  return view == nullptr ? nullptr : &view->gameObject();
}

bool NetworkSystem::Destroy(engine::GameObject& object) {
  auto* view = object.GetComponent<NetworkView>();
  // A view without a system, or one that belongs to another system, has no id that is valid for
  // this client.
  if (view == nullptr || view->system_ != this) {
    engine::Log::Warning(kLog, "\"{}\" is not a networked object; not destroyed", object.name);
    return false;
  }
  return client_.DestroyObject(view->viewId());
}

NetworkView& NetworkSystem::AddSceneView(engine::GameObject& object, int viewId) {
  auto& view = object.AddComponent<NetworkView>();
  view.viewId_ = viewId;
  if (!SceneViewIds::IsSceneView(viewId)) {
    // Such an id could be an actor's object; the view stays off the network (calls on it return false).
    engine::Log::Error(kLog, "scene view id {} of \"{}\" is outside {}..{}; the object is not networked", viewId,
                       object.name, SceneViewIds::First, SceneViewIds::End - 1);
    return view;
  }
  view.system_ = this;
  views_[viewId] = engine::Ref<NetworkView>(view);
  return view;
}

int NetworkSystem::ViewIdOf(const engine::GameObject& object) const {
  const auto* view = object.GetComponent<NetworkView>();
  return view != nullptr && view->system_ == this ? view->viewId() : 0;
}

bool NetworkSystem::IsNetworked(const engine::GameObject& object) const {
  return object.GetComponent<NetworkView>() != nullptr;
}

std::vector<Value> NetworkSystem::SpawnDataOf(const engine::GameObject& object) const {
  const auto* view = object.GetComponent<NetworkView>();
  return view != nullptr && view->system_ == this ? view->spawnData() : std::vector<Value>{};
}

engine::GameObject* NetworkSystem::CreateNetworked(const std::string& prefab, engine::Vec3 position, float rotation,
                                                   std::vector<Value> spawnData, bool roomOwned) {
  return Create(prefab, position, rotation, std::move(spawnData), roomOwned);
}

bool NetworkSystem::AddSceneObject(engine::GameObject& object, int viewId) {
  // AddSceneView returns a view even for a refused id, so the system pointer is what tells whether
  // it was accepted.
  return AddSceneView(object, viewId).system() == this;
}

// Gives nullptr for an unknown id, a dead reference and a view already marked destroyed, so
// callers need no further check. It leaves stale entries in the map.
NetworkView* NetworkSystem::FindView(int viewId) {
  auto found = views_.find(viewId);
  if (found == views_.end()) return nullptr;
  NetworkView* view = found->second.get();
  if (view == nullptr || view->destroyed()) return nullptr;
  return view;
}

void NetworkSystem::Forget(const NetworkView& view) {
  auto found = views_.find(view.viewId());
  // Compares addresses without the liveness check, because the view is in the middle of its
  // destruction here. The entry goes only if it still points to this view; a newer view that took
  // over the id keeps its place.
  if (found != views_.end() && found->second.Unchecked() == &view) views_.erase(found);
}

bool NetworkSystem::LoadScene(const std::string& scene) { return client_.LoadScene(scene); }

void NetworkSystem::OnObjectCreated(const ObjectInfo& object) {
  // A second creation message for a live object is ignored, so the id never gets two objects here.
  if (FindView(object.viewId) != nullptr) return;
  // The view goes on first, so that the prefab's components find it (and their ownership) when they wake.
  auto attachView = [this, &object](engine::GameObject& built) {
    auto& view = built.AddComponent<NetworkView>();
    view.system_ = this;
    view.viewId_ = object.viewId;
    view.owner_ = object.owner;
    view.prefab_ = object.prefab;
    view.spawnData_ = object.spawnValues;
    views_[object.viewId] = engine::Ref<NetworkView>(view);
  };
  engine::GameObject* built = engine::Prefabs::Instantiate(
      object.prefab, {object.position.x, object.position.y, object.position.z}, object.rotation, attachView);
  if (built == nullptr) {
    engine::Log::Error(kLog, "cannot build networked object {} from prefab \"{}\"", object.viewId, object.prefab);
    return;
  }
  // Makes IsWaitingForStarts true until the next OnDispatch, so a call sent right after the
  // creation reaches components whose Start has run.
  builtSinceStart_ = true;
}

void NetworkSystem::OnObjectDestroyed(int viewId) {
  NetworkView* view = FindView(viewId);
  if (view == nullptr) return;
  // Unregister and detach before destroying: from here on lookups by id find nothing, and the
  // view's OnDestroy does not call back into Forget.
  views_.erase(viewId);
  view->system_ = nullptr;
  engine::GameObject::Destroy(view->gameObject());
}

void NetworkSystem::OnCall(const CallInfo& info, std::string_view method, const std::vector<Value>& args) {
  NetworkView* view = FindView(info.viewId);
  if (view == nullptr) {
    engine::Log::Warning(kLog, "remote call \"{}\" for view {}, which is not here; dropped", method, info.viewId);
    return;
  }
  NetworkCalls::Invoke(view->gameObject(), method, args, info);
}

// Collects one entry for each active object this client drives, and drops map entries whose view
// has died along the way.
void NetworkSystem::WriteStreams(std::vector<StreamEntry>& out) {
  for (auto it = views_.begin(); it != views_.end();) {
    NetworkView* view = it->second.get();
    if (view == nullptr) {
      it = views_.erase(it);
      continue;
    }
    // Step on before the hooks run, so that removing the current entry from the map cannot
    // invalidate the iterator.
    ++it;
    if (!view->gameObject().activeInHierarchy() || !view->IsMine()) continue;
    StreamWriter writer;
    // Hooks are found by interface, so the cast is needed to reach the enabled flag. A disabled
    // component writes nothing; a hook that is no component is always asked.
    for (auto* hook : view->gameObject().GetComponents<NetworkStreamHook>())
      if (auto* component = dynamic_cast<engine::Component*>(hook); component == nullptr || component->enabled())
        hook->OnStreamWrite(writer);
    if (!writer.values().empty()) out.push_back({view->viewId(), std::move(writer.values())});
  }
}

void NetworkSystem::ReadStream(const StreamEntry& entry, int sender, double serverTime) {
  NetworkView* view = FindView(entry.viewId);
  // This client's own state is the authority for objects it drives, so an entry for one of them,
  // for example a late one after a change of master, is ignored.
  if (view == nullptr || view->IsMine()) return;
  StreamReader reader(entry.values, serverTime, sender);
  for (auto* hook : view->gameObject().GetComponents<NetworkStreamHook>()) hook->OnStreamRead(reader);
  // The check comes after the hooks have run, so values they have already applied stay applied.
  if (reader.failed())
    engine::Log::Warning(kLog, "the stream of \"{}\" (view {}) did not fit its readers", view->gameObject().name,
                         entry.viewId);
}

void NetworkSystem::OnLoadScene(std::string_view scene) {
  const std::string name(scene);
  if (!engine::SceneManager::Has(name)) {
    engine::Log::Error(kLog, "the room's scene \"{}\" is not registered here", name);
    return;
  }
  engine::SceneManager::LoadScene(name);
}

bool NetworkSystem::IsDispatchPaused() const { return engine::SceneManager::IsLoading(); }

bool NetworkSystem::IsWaitingForStarts() const { return builtSinceStart_; }

}  // namespace net
