/*
 * Helpers over the room service's values: reading a score, naming a client state and merging a
 * property update.
 */
#include "platform/RoomService.h"
#include "platform/RoomValue.h"

namespace net {

int Player::Score() const {
  // Find gives nullptr for a missing key and for another kind alike, so a score stored as a float
  // also reads as 0.
  const auto* score = Find<std::int32_t>(customProperties, "score");
  return score ? *score : 0;
}

std::string_view ToString(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::ConnectingToMaster: return "ConnectingToMaster";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
  }
  return "Unknown";
}

void ApplyChanges(Properties& target, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    // Erasing a key the target lacks does nothing.
    if (std::holds_alternative<std::monostate>(value))
      target.erase(key);
    else
      target[key] = value;
  }
}

}  // namespace net
