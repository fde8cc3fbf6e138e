/*
 * Brings the client into a private room by polling its state once per frame: connect if
 * disconnected, create the room once the master server is ready, then note the join. Each request
 * is made once, guarded by its own flag, and a failure leaves the scene running.
 */
#include "sandbox/SandboxRoom.h"

#include "engine/log/Log.h"

namespace shooter {

void SandboxRoom::Update() {
  bb::MatchContext* c = context.get();
  net::RoomService* room = c ? c->room() : nullptr;
  if (room == nullptr) {
    if (!reportedNoRoom_) engine::Log::Warning("Sandbox", "no room client: the sandbox runs without a room");
    reportedNoRoom_ = true;
    return;
  }
  if (objects_ != c->objects()) {
    objects_ = c->objects();
    // The token is renewed together with the raw pointer; OnDestroy relies on it to tell whether
    // objects_ still exists.
    objectsLifetime_ = objects_->Lifetime();
  }
  if (room->InRoom()) {
    if (!joined_) engine::Log::Info("Sandbox", "in room {} as actor {}", room->RoomName(), c->LocalActor());
    joined_ = true;
    return;
  }
  if (room->State() == net::ClientState::Disconnected) {
    // Being disconnected after the one attempt counts as failure, and from here offline() returns
    // true.
    if (connectAsked_) {
      // Asked once: a sandbox whose server is not there plays on without a room rather than retrying.
      if (!reportedNoRoom_)
        engine::Log::Warning("Sandbox", "no connection to the room server: the sandbox runs without a room");
      reportedNoRoom_ = true;
      return;
    }
    connectAsked_ = true;
    if (!room->ConnectUsingSettings(gameVersion)) engine::Log::Warning("Sandbox", "cannot connect to the room server");
    return;
  }
  if (room->State() == net::ClientState::ConnectedToMaster && room->IsConnectedAndReady() && !createAsked_) {
    createAsked_ = true;
    net::RoomOptions options;
    options.maxPlayers = 1;
    options.isVisible = false;
    if (!room->CreateRoom("", options)) engine::Log::Warning("Sandbox", "cannot open the sandbox's room");
  }
}

void SandboxRoom::OnDestroy() {
  // The expiry test must come before objects_ is dereferenced, as the client may be gone by now.
  if (!joined_ || objectsLifetime_.expired()) return;
  if (objects_->Room().InRoom()) objects_->Room().LeaveRoom();
}

}  // namespace shooter
