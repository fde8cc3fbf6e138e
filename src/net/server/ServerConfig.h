#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

// Peer slots of an ENet host kept beyond the admitted clients, so that one more is told the server is
// full and let go instead of getting no answer.
inline constexpr int kRefusalSlots = 16;

// Everything a room server can be told. The limits keep one misbehaving peer from hurting the others: a
// peer that breaks one is told why and disconnected.
struct ServerConfig {
  std::string host = "0.0.0.0";
  std::uint16_t port = 27500;           // 0 picks a free port (the embedded server does)
  std::string region = "local";         // the name clients show as their region
  // Connected clients. Over ENet the last kRefusalSlots of the host's 4095 are kept to tell newcomers that
  // the server is full, so a host serves at most 4095 minus those, whatever is asked.
  int maxPeers = 4095;
  int maxRooms = 1000;
  // Rooms one connection has created that are still there, the empty ones it left behind included. Past it a
  // new room first frees that connection's oldest empty one; with none empty the creation is refused.
  int maxRoomsPerPeer = 4;
  // The longest an empty room is kept for returning players, whatever its creator asked for.
  double maxEmptyRoomTtlSeconds = 60.0;
  int maxPlayersPerRoom = 16;
  std::size_t maxPropertyBytes = 8 * 1024;   // one property update, encoded
  // All of a room's properties together, and all of one player's, encoded. Besides these, a room never
  // grows past what a joining player can read in one message (see RoomServer.h).
  std::size_t maxRoomPropertiesBytes = 16 * 1024;
  std::size_t maxPlayerPropertiesBytes = 2 * 1024;
  std::size_t maxCallBytes = 4 * 1024;       // one remote call, encoded
  std::size_t maxStreamBytes = 4 * 1024;     // one stream packet
  std::size_t maxInstantiateBytes = 4 * 1024;
  int maxMessagesPerSecond = 400;            // per peer, everything counted
  std::size_t maxBufferedCalls = 60000;      // per room; a whole match's cuts and hits fit
  std::size_t maxBufferedBytes = 16 * 1024 * 1024;  // per room, so oversized calls cannot fill memory instead
  std::size_t maxObjectsPerRoom = 2000;
  double peerTimeoutSeconds = 10.0;
  // Connection requests over ENet (see EnetLimits): half-open connections from one address and in all,
  // and how long one may stay half-open.
  int maxHalfOpenPerAddress = 16;
  int maxHalfOpen = 256;
  double halfOpenTimeoutSeconds = 3.0;
  // A room's stream entries are relayed together this long after the first of them arrives. Clients send
  // on a grid of the shared clock, so one short window gathers a whole room's tick into one packet each.
  double streamBatchSeconds = 0.0005;
  double roomListPeriodSeconds = 0.25;       // lobby room lists are sent at most this often
  double turnPauseSeconds = 0.0003;          // rest after a turn that handled traffic (batches the next one)
};

}  // namespace net
