#pragma once
// The room directory a fleet of room servers shares: every server publishes its rooms there, reads the
// others' for the room list and for random joins, and claims room names there so that a name is unique
// across the fleet. One server alone (the embedded default, a single standalone server) has none.
//
// Every call is made on the server's own thread and returns at once: the directory talks to its store on a
// thread of its own, so a slow or unreachable store never stalls a server turn. What it answers (claims, the
// other servers' rooms) is picked up on later turns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomValue.h"

namespace net {

// A room as the directory lists it: what a room list and a random join need, nothing of its state.
struct DirectoryRoom {
  std::string gameVersion;
  std::string name;
  std::int32_t players = 0;
  std::int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Properties listed;  // the lobby-listed properties only
};

// A room of another live server, with the address its clients connect to.
struct RemoteRoom {
  DirectoryRoom room;
  std::string host;
  std::uint16_t port = 0;
};

// The answer to one name claim.
struct NameClaim {
  std::uint64_t ticket = 0;
  bool granted = false;
  std::string name;    // the name claimed (the generated one when the claim asked for any)
  std::string error;   // why not, when not granted: the name is taken, or the directory cannot be reached
  bool taken = false;  // refused because another room holds the name
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;

  // Starts talking to the store, announcing this server under the address its clients reach it at. Called
  // once, by RoomServer::Start, once the port is bound.
  virtual void Start(const std::string& publicHost, std::uint16_t publicPort) = 0;
  // Replaces what this server lists. The directory writes the latest list on its next refresh, and keeps
  // refreshing it while the server lives: a server that stops refreshing drops out when its entry expires.
  virtual void Publish(std::vector<DirectoryRoom> rooms) = 0;
  // Claims `name` for a room of this server (an empty name: a fresh generated one); the answer comes back,
  // with `ticket`, from TakeClaims on a later turn. A granted name stays this server's until Release, or
  // until the server stops refreshing it.
  virtual void Claim(std::uint64_t ticket, const std::string& gameVersion, const std::string& name) = 0;
  virtual void Release(const std::string& gameVersion, const std::string& name) = 0;
  virtual std::vector<NameClaim> TakeClaims() = 0;
  // Every room of the other live servers, as last read (a little behind: one refresh period at most).
  virtual std::shared_ptr<const std::vector<RemoteRoom>> RemoteRooms() const = 0;
  // Grows each time RemoteRooms reads differently, so the server knows when its lobbies need a new list.
  virtual std::uint64_t RemoteGeneration() const = 0;
};

}  // namespace net
