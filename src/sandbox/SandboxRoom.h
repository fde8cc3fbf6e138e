#pragma once
// The sandbox's own room: on the game's room client (the embedded server unless a server is set), it
// connects when the client is not connected yet and opens a one-seat hidden room, so that the sandbox's
// pickups and calls go through the match context as a match's do. Leaving the scene leaves the room.
// Without a room client (a test app that makes none) the sandbox runs without a room: its pickups stay
// inert, which is logged once.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/MatchContext.h"

namespace shooter {

class SandboxRoom : public engine::Component {
 public:
  engine::Ref<bb::MatchContext> context;
  std::string gameVersion = "0.1";

  bool joined() const { return joined_; }
  // No room is to be had: no room client, or its server did not answer.
  bool offline() const { return reportedNoRoom_; }

  void Update() override;
  void OnDestroy() override;

 private:
  // The room client the sandbox joined, for leaving it when the scene goes (the context may go first).
  net::NetworkObjects* objects_ = nullptr;
  std::weak_ptr<const int> objectsLifetime_;
  bool reportedNoRoom_ = false;
  bool connectAsked_ = false;
  bool createAsked_ = false;
  bool joined_ = false;
};

}  // namespace shooter
