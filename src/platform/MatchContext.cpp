/*
 * Links a match scene to one room client: it registers for the room's callbacks, forwards calls
 * and object creation to the networked objects, and counts fixed steps through an engine system.
 * After Use has stored the network side, later access goes through objects(), which checks a
 * lifetime token first and yields null once that side is gone. Step counting is separate from Use
 * and runs between OnEnable and OnDisable.
 */
#include "platform/MatchContext.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace bb {

MatchContext::MatchContext() { counter_.owner = this; }

MatchContext::~MatchContext() {
  Detach();
  StopCounting();
}

// Detaching first keeps a repeated Use from leaving this context registered with the previous
// room.
void MatchContext::Use(net::NetworkObjects& objects) {
  Detach();
  objects_ = &objects;
  objectsLifetime_ = objects.Lifetime();
  objects.Room().AddCallbacks(this);
}

void MatchContext::Detach() {
  // Unregisters only while the lifetime token holds; afterwards objects_ would dangle, so it is
  // just cleared.
  if (net::NetworkObjects* live = objects()) live->Room().RemoveCallbacks(this);
  objects_ = nullptr;
  objectsLifetime_.reset();
}

void MatchContext::StopCounting() {
  // The application may be gone before this component. tick_ is not reset, so counting resumes
  // from the same number when enabled again.
  if (counting_ && engine::Application::HasCurrent()) engine::Application::Current().RemoveSystem(&counter_);
  counting_ = false;
}

// A weak_ptr that was never assigned also counts as expired, so this gives nullptr before Use too.
net::NetworkObjects* MatchContext::objects() const { return objectsLifetime_.expired() ? nullptr : objects_; }

net::RoomService* MatchContext::room() const {
  net::NetworkObjects* live = objects();
  return live ? &live->Room() : nullptr;
}

bool MatchContext::InRoom() const {
  net::RoomService* service = room();
  return service && service->InRoom();
}

// With two clients in one scene, only the context whose own objects include this one returns a
// nonzero id. A local object matches none and falls back to the first context.
MatchContext* MatchContext::For(const engine::GameObject& object) {
  const auto contexts = engine::GameObject::FindObjectsOfType<MatchContext>();
  for (MatchContext* context : contexts)
    if (context->ViewIdOf(object) != 0) return context;
  return contexts.empty() ? nullptr : contexts.front();
}

MatchContext* MatchContext::InScene() {
  return engine::World::HasCurrent() ? engine::GameObject::FindObjectOfType<MatchContext>() : nullptr;
}

double MatchContext::ServerTime() const { return InRoom() ? room()->ServerTime() : 0.0; }

int MatchContext::LocalActor() const {
  const net::Player* local = InRoom() ? room()->LocalPlayer() : nullptr;
  return local ? local->actorNumber : 0;
}

bool MatchContext::IsMasterClient() const { return InRoom() && room()->IsMasterClient(); }

bool MatchContext::DrivesRoomObjects() const { return IsMasterClient(); }

bool MatchContext::Drives(const engine::GameObject& object) const {
  net::NetworkObjects* live = objects();
  const int viewId = live ? live->ViewIdOf(object) : 0;
  // View id 0 has two meanings while the network side lives: a purely local object is driven here,
  // but one carrying another client's view is not. Without a network side, everything is local.
  if (viewId == 0) return live == nullptr ? true : !live->IsNetworked(object);
  return live->Room().IsMine(viewId);
}

bool MatchContext::IsLocalHuman(const engine::GameObject& object) const {
  const int viewId = ViewIdOf(object);
  const net::ObjectInfo* info = viewId != 0 && InRoom() ? room()->FindObject(viewId) : nullptr;
  // Room objects have owner 0, and LocalActor() is also 0 when there is no local player, so the
  // nonzero check keeps the two from matching.
  return info != nullptr && info->owner != 0 && info->owner == LocalActor();
}

int MatchContext::ViewIdOf(const engine::GameObject& object) const {
  net::NetworkObjects* live = objects();
  return live ? live->ViewIdOf(object) : 0;
}

std::vector<net::Value> MatchContext::SpawnDataOf(const engine::GameObject& object) const {
  net::NetworkObjects* live = objects();
  return live ? live->SpawnDataOf(object) : std::vector<net::Value>{};
}

bool MatchContext::SendCall(const engine::GameObject& target, std::string_view method, net::CallTarget to,
                            std::vector<net::Value> args) {
  const int viewId = ViewIdOf(target);
  if (viewId == 0) {
    engine::Log::Warning("Match", "'{}' has no network view; {} not sent", target.name, method);
    return false;
  }
  return InRoom() && room()->SendCall(viewId, method, to, std::move(args));
}

bool MatchContext::Destroy(engine::GameObject& object) {
  net::NetworkObjects* live = objects();
  return live && InRoom() && live->DestroyNetworked(object);
}

engine::GameObject* MatchContext::Instantiate(const std::string& prefab, engine::Vec3 position, float rotation,
                                              std::vector<net::Value> spawnData) {
  net::NetworkObjects* live = objects();
  return live && InRoom() ? live->CreateNetworked(prefab, position, rotation, std::move(spawnData), false) : nullptr;
}

engine::GameObject* MatchContext::InstantiateRoomObject(const std::string& prefab, engine::Vec3 position,
                                                        float rotation, std::vector<net::Value> spawnData) {
  net::NetworkObjects* live = objects();
  return live && InRoom() ? live->CreateNetworked(prefab, position, rotation, std::move(spawnData), true) : nullptr;
}

bool MatchContext::AddSceneView(engine::GameObject& object, int viewId) {
  net::NetworkObjects* live = objects();
  return live && live->AddSceneObject(object, viewId);
}

void MatchContext::OnEnable() {
  // counting_ keeps the counter from being added twice, which would advance tick_ by two per step.
  if (!counting_ && engine::Application::HasCurrent()) {
    engine::Application::Current().AddSystem(&counter_);
    counting_ = true;
  }
}

void MatchContext::OnDisable() { StopCounting(); }

void MatchContext::OnDestroy() {
  Detach();
  StopCounting();
}

void MatchContext::OnJoinedRoom() { onOwnershipChanged.Invoke(DrivesRoomObjects()); }

void MatchContext::OnLeftRoom() { onOwnershipChanged.Invoke(DrivesRoomObjects()); }

void MatchContext::OnMasterClientSwitched(const net::Player&) { onOwnershipChanged.Invoke(DrivesRoomObjects()); }

}  // namespace bb
