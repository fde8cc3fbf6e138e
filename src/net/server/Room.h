#pragma once
// The server's records of one room. Plain data: RoomServer applies the rules.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace net {

struct PeerState;

struct RoomMember {
  PeerState* peer = nullptr;
  std::string nickname;
  Properties properties;
  std::size_t propertiesBytes = 0;  // encoded size of the properties' keys and values
};

struct RoomObject {
  ObjectRecord record;
  std::uint64_t order = 0;  // creation order, for the replay to late joiners
};

struct PendingStream {
  std::int32_t sender = 0;
  std::string entry;  // one framed stream entry
};

struct Room {
  std::string gameVersion;
  std::string name;
  std::int32_t maxPlayers = 8;
  bool open = true;
  bool visible = true;
  std::int32_t emptyRoomTtlMs = 0;
  bool cleanupCacheOnLeave = true;
  Properties properties;
  std::size_t propertiesBytes = 0;  // encoded size of the properties' keys and values
  std::vector<std::string> lobbyKeys;
  std::uint32_t creatorPeer = 0;  // the connection that created the room (PeerState::id)
  std::string scene;
  std::int32_t nextActor = 1;
  std::int32_t master = 0;
  std::map<std::int32_t, RoomMember> members;  // by actor number, so the lowest comes first
  std::map<std::int32_t, RoomObject> objects;  // by view id
  std::uint64_t nextObjectOrder = 0;
  std::deque<CallRelayMsg> bufferedCalls;      // in the order they arrived
  std::size_t bufferedBytes = 0;               // encoded size of the calls, roughly
  bool bufferFullWarned = false;
  std::vector<PendingStream> pendingStreams;
  double streamsSince = 0;  // arrival of the oldest pending stream entry
  int streamTurns = 0;      // service turns they have waited (a stopped virtual clock must not hold them)
  double emptySince = 0;

  bool IsListed(std::string_view key) const {
    for (const auto& listed : lobbyKeys)
      if (listed == key) return true;
    return false;
  }
};

}  // namespace net
