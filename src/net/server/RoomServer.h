#pragma once
// The room server core, serviced on one thread: over its own ENet host (the standalone server) or over a
// transport it is given (the game's embedded server, in process). It keeps the lobby and the rooms, relays
// properties, objects, remote calls and streams between the players of a room, and applies the authority
// rules and limits. It reads time only from the clock it is given.
//
// What one misbehaving peer can take, besides the per-message limits of ServerConfig:
//   Below the protocol (own ENet host): no packet larger than the decoder reads is reassembled; connection
//     requests still in their handshake are bounded per address and in all and let go after a few seconds
//     (EnetLimits), a burst of refused ones logged once; and the host keeps kRefusalSlots beyond maxPeers, so
//     that a newcomer to a full server is told so ("the server is full") and let go rather than ignored.
//   Rooms: an empty room lives at most maxEmptyRoomTtlSeconds, whatever its creator asked. A connection
//     keeps at most maxRoomsPerPeer rooms it created (the empty ones it left count); another creation frees
//     its oldest empty one, or is refused (NotAllowed) when all are in use. When it disconnects, its empty
//     rooms are freed at once.
//   The lobby: a room list is one message within what clients decode (DecodeLimits); when the rooms do not
//     fit, those with the smallest records are listed, in creation order.
//   A room's state: its properties within maxRoomPropertiesBytes, each player's within
//     maxPlayerPropertiesBytes, at most DecodeLimits::maxMap keys in each, and the Joined message a newcomer
//     gets (with room for every free seat's record) within DecodeLimits::maxPacketBytes. The update or scene
//     load that would pass one is not applied and its sender gets an OpFailed saying why; it stays connected,
//     since the room's size is not its doing alone.
//   The log: one info line per connection, per room joined or created, per room left and per disconnect;
//     failed requests (a room not found, a full server) are not logged, the peer is told; text from peers
//     is escaped (EscapeForLog).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "net/server/Room.h"
#include "net/server/ServerConfig.h"
#include "net/transport/Transport.h"

namespace net {

struct PeerState {
  PeerId link = 0;  // the connection, as the transport names it
  std::uint32_t id = 0;
  bool welcomed = false;
  bool closing = false;
  std::string gameVersion;
  std::string nickname;
  bool inLobby = false;
  Room* room = nullptr;
  std::int32_t actor = 0;
  double windowStart = 0;
  int windowMessages = 0;
};

struct ServerStats {
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;   // one per recipient
  std::uint64_t bytesIn = 0;       // as the transport counts them (UDP payload for ENet)
  std::uint64_t bytesOut = 0;
  std::uint64_t peersRefused = 0;  // disconnected for breaking a rule or a limit
};

class RoomServer final : private TransportHandler {
 public:
  // Over an ENet host of its own, bound to the config's address by Start.
  RoomServer(ServerConfig config, engine::Clock& clock);
  // Over `transport`, which must outlive the server; peers that connect to it are the server's.
  RoomServer(ServerConfig config, engine::Clock& clock, Transport& transport);
  ~RoomServer() override;
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds the UDP port (or takes over the given transport's incoming peers); false (with a log line) when
  // that fails.
  bool Start();
  // The bound port (the chosen one when the config asked for 0); 0 on a given transport.
  std::uint16_t Port() const { return port_; }
  // One turn of the loop: waits up to `waitSeconds` for traffic (a socket does; the in-process transport
  // never waits), handles what came, relays what is due.
  void Service(double waitSeconds);
  // Services until `stop` becomes true (a server on its own socket: an in-process transport never waits).
  void Run(const std::atomic<bool>& stop);

  double Now() const { return clock_.Now(); }
  std::size_t RoomCount() const { return rooms_.size(); }
  std::size_t PeerCount() const { return peers_.size(); }
  ServerStats Stats() const;
  const ServerConfig& Config() const { return config_; }

 private:
  // TransportHandler
  void OnPeerConnected(PeerId peer) override { OnConnect(peer); }
  void OnPeerDisconnected(PeerId peer) override { OnDisconnect(peer); }
  void OnPeerReceived(PeerId peer, Channel channel, std::string_view bytes) override;

  void OnConnect(PeerId link);
  void OnDisconnect(PeerId link);
  void OnReceive(PeerState& peer, std::string_view bytes, std::uint8_t channel);
  void Handle(PeerState& peer, std::string_view bytes, std::uint8_t channel);

  template <typename M>
  void Send(PeerState& peer, const M& message, bool reliable = true);
  template <typename M>
  void Broadcast(Room& room, const M& message, std::int32_t except = 0);
  void SendBytes(PeerState& peer, std::string_view bytes, bool reliable);
  void Refuse(PeerState& peer, const std::string& reason);
  void Fail(PeerState& peer, Operation operation, ErrorCode code, std::string message);

  void OnHello(PeerState& peer, const HelloMsg& message);
  void OnCreateRoom(PeerState& peer, const CreateRoomMsg& message);
  void OnJoinRoom(PeerState& peer, const JoinRoomMsg& message);
  void OnJoinRandom(PeerState& peer, const JoinRandomMsg& message);
  void OnSetNickname(PeerState& peer, const SetNicknameMsg& message);
  void OnSetRoomProps(PeerState& peer, const SetRoomPropsMsg& message, std::size_t size);
  void OnSetPlayerProps(PeerState& peer, const SetPlayerPropsMsg& message, std::size_t size);
  void OnSetRoomFlags(PeerState& peer, const SetRoomFlagsMsg& message);
  void OnSetMaster(PeerState& peer, const SetMasterMsg& message);
  void OnInstantiate(PeerState& peer, const InstantiateMsg& message, std::size_t size);
  void OnDestroy(PeerState& peer, const DestroyMsg& message);
  void OnCall(PeerState& peer, const CallMsg& message, std::size_t size);
  void OnStream(PeerState& peer, const StreamMsg& message, std::size_t size);
  void OnLoadScene(PeerState& peer, const LoadSceneMsg& message);

  Room* FindRoom(const std::string& gameVersion, const std::string& name);
  void Enter(PeerState& peer, Room& room, bool created = false);
  // `log`: one info line for the leave (a disconnect writes its own line instead).
  void LeaveRoom(PeerState& peer, bool inactive, bool log);
  // Frees, when the peer holds its most rooms, its oldest empty one; false when all of them are in use.
  bool MakeRoomForCreator(PeerState& peer);
  void CloseRooms(const std::function<bool(const Room&)>& which);
  void DestroyObject(Room& room, std::int32_t viewId);
  bool ControlsObject(const Room& room, std::int32_t actor, std::int32_t viewId) const;
  void MarkLobbyDirty(const std::string& gameVersion);
  void SendRoomLists();
  void FitRoomList(RoomListMsg& list) const;
  void FlushStreams(Room& room);
  void FlushDueStreams();
  double NextStreamDeadline() const;
  void ExpireEmptyRooms();

  ServerConfig config_;
  engine::Clock& clock_;
  std::unique_ptr<Transport> ownTransport_;
  Transport* transport_ = nullptr;  // set once started
  Transport* given_ = nullptr;
  std::uint16_t port_ = 0;
  std::uint32_t nextPeerId_ = 1;
  std::uint64_t nextRoomNumber_ = 1;
  std::unordered_map<PeerId, std::unique_ptr<PeerState>> peers_;
  std::vector<std::unique_ptr<Room>> rooms_;  // in creation order; random joins take the oldest match
  std::vector<std::string> dirtyLobbies_;     // game versions whose room list changed
  double lastRoomList_ = -1e9;
  ServerStats stats_;
};

}  // namespace net
