#pragma once
// The room service client: a plain object with no global state, so a test can run many in one process.
// Service() is called once per frame on the frame thread; every callback and every call into the object
// sink happens inside it.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "net/client/ClientTransport.h"
#include "net/protocol/Messages.h"
#include "net/transport/Transport.h"
#include "platform/RoomService.h"

namespace net {

class RoomClient final : public RoomService, private TransportHandler {
 public:
  // On a shared transport, which its owner services and flushes; without one the client opens an ENet host
  // of its own and services it itself.
  explicit RoomClient(engine::Clock& clock, Transport* sharedTransport = nullptr);
  // On a transport of its own that it services itself (the in-process link to the embedded server).
  RoomClient(engine::Clock& clock, std::unique_ptr<Transport> ownTransport);
  ~RoomClient() override;
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // Pumps the transport (when it is the client's own), dispatches what arrived, keeps the clock in sync and
  // sends the local objects' streams when a tick is due.
  void Service();
  void SetObjectSink(ObjectSink* sink) { sink_ = sink; }
  // The clock the connect deadline and the server's silence are measured on (the client's clock unless
  // set). A server across a real network falls silent in real time, also when the game runs ahead of it
  // on a faster virtual clock, so such a client measures its waits on the system clock.
  void SetTimeoutClock(engine::Clock& clock) { timeoutClock_ = &clock; }
  // Why the last connection ended ("" while connected or never connected).
  const std::string& DisconnectReason() const { return disconnectReason_; }
  double RoundTripSeconds() const { return roundTrip_; }
  int LocalActor() const { return localActor_; }

  // RoomService
  bool Connect(const ConnectSettings& settings) override;
  bool ConnectUsingSettings(std::string_view gameVersion) override;
  // The app's settings for ConnectUsingSettings, set once at startup (see ResolveRoomServer).
  void SetAppSettings(const ConnectSettings& settings) { appSettings_ = settings; }
  bool Reconnect() override;
  void Disconnect() override;
  bool IsConnected() const override { return state_ != ClientState::Disconnected; }
  bool IsConnectedAndReady() const override;
  ClientState State() const override { return state_; }
  int PingMs() const override;
  std::string Region() const override { return region_; }
  bool JoinLobby() override;
  bool InLobby() const override { return inLobby_ && state_ == ClientState::ConnectedToMaster; }
  const std::vector<RoomInfo>& RoomList() const override { return roomList_; }
  void SetNickname(std::string_view nickname) override;
  const std::string& Nickname() const override { return settings_.nickname; }

  bool JoinRandomRoom(const Properties& expected, int maxPlayers = 0) override;
  bool CreateRoom(std::string_view name, const RoomOptions& options) override;
  bool JoinRoom(std::string_view name) override;
  bool LeaveRoom(bool becomeInactive = false) override;
  bool InRoom() const override { return state_ == ClientState::Joined; }
  const std::string& RoomName() const override { return roomName_; }
  int MaxPlayers() const override { return maxPlayers_; }
  int PlayerCount() const override { return static_cast<int>(players_.size()); }
  std::vector<Player> Players() const override;
  const Player* PlayerByActor(int actorNumber) const override;
  const Player* LocalPlayer() const override { return PlayerByActor(localActor_); }
  bool IsOpen() const override { return open_; }
  bool IsVisible() const override { return visible_; }
  bool SetOpen(bool open) override;
  bool SetVisible(bool visible) override;
  bool IsMasterClient() const override { return InRoom() && master_ == localActor_; }
  int MasterActor() const override { return master_; }
  bool SetMasterClient(int actorNumber) override;

  const Properties& RoomProperties() const override { return roomProperties_; }
  bool SetRoomProperties(const Properties& changes) override;
  bool SetPlayerProperties(int actorNumber, const Properties& changes) override;
  bool SetScore(int actorNumber, int score) override;

  int CreateObject(std::string_view prefab, Vec3f position, float rotation, std::vector<Value> spawnValues,
                   bool roomOwned) override;
  bool DestroyObject(int viewId) override;
  const ObjectInfo* FindObject(int viewId) const override;
  bool IsMine(int viewId) const override;
  bool SendCall(int viewId, std::string_view method, CallTarget target, std::vector<Value> args) override;
  void SetStreamsPerSecond(int perSecond) override { settings_.streamsPerSecond = std::clamp(perSecond, 1, 60); }

  double ServerTime() const override;

  void SetAutomaticallySyncScene(bool on) override { syncScene_ = on; }
  bool LoadScene(std::string_view scene) override;

  void AddCallbacks(RoomCallbacks* callbacks) override;
  void RemoveCallbacks(RoomCallbacks* callbacks) override;

 private:
  struct Inbound {
    enum class Kind { Connected, Disconnected, Message } kind = Kind::Message;
    ServerMessage message;
    double time = 0;
  };

  // TransportHandler
  void OnPeerConnected(PeerId peer) override;
  void OnPeerDisconnected(PeerId peer) override;
  void OnPeerReceived(PeerId peer, Channel channel, std::string_view bytes) override;

  template <typename M>
  void Send(const M& message);
  void Dispatch();
  void Handle(const ServerMessage& message, double time);
  void HandleStreams(const std::string& batch, double time);
  void OnPong(double clientTime, double serverTime);
  void SendStreams();
  void ClearRoom();
  void Closed(std::string reason);
  // The connection ended (or could not be made): during a hop that sends the client home, else Closed.
  void Lost(std::string reason);
  void OnRedirect(const RedirectMsg& redirect);
  bool HopTo(const std::string& host, std::uint16_t port);
  void HopFailed(std::string reason);
  void ReportJoinFailure(Operation operation, ErrorCode code, const std::string& message);
  bool Ready(std::string_view what) const;
  bool Refuse(std::string_view what) const;
  bool RefuseQuietly(std::string_view what) const;
  template <typename F>
  void Notify(F&& call);

  engine::Clock& clock_;
  engine::Clock* timeoutClock_ = &clock_;
  std::unique_ptr<Transport> ownTransport_;
  Transport* transport_;
  PeerId peer_ = 0;
  ObjectSink* sink_ = nullptr;
  std::vector<RoomCallbacks*> callbacks_;
  ConnectSettings settings_;
  ConnectSettings appSettings_;
  bool hasSettings_ = false;
  // The server the game connected to; settings_ names the one the client is on, which a hop changes.
  std::string homeHost_;
  std::uint16_t homePort_ = 0;
  // A join handed on to another server of the fleet (see RoomService.h): what the game asked for, and how
  // far the move has come.
  struct Hop {
    Operation operation = Operation::Join;
    std::string room;
    int moves = 0;          // servers connected to for this request
    bool welcomed = false;  // the handshake with the current server is done
    bool home = false;      // going back to the home server after the room's server could not be reached
    bool lobby = false;     // the client was in the lobby when it set out, and is put back there
    std::string failure;    // why, when going home
  };
  std::optional<Hop> hop_;
  ClientState state_ = ClientState::Disconnected;
  std::string disconnectReason_;
  std::string region_;
  std::deque<Inbound> inbound_;
  double connectDeadline_ = 0;
  double lastHeard_ = 0;    // when the server was last heard from, on timeoutClock_
  double lastService_ = 0;  // when Service last ran

  // the shared clock
  double offset_ = 0;
  double roundTrip_ = 0;
  double bestRoundTrip_ = 1e9;
  int pongs_ = 0;
  double nextPing_ = 0;
  mutable double lastServerTime_ = 0;

  bool inLobby_ = false;
  std::vector<RoomInfo> roomList_;

  std::string roomName_;
  int localActor_ = 0;
  int maxPlayers_ = 0;
  bool open_ = true;
  bool visible_ = true;
  int master_ = 0;
  bool syncScene_ = false;
  Properties roomProperties_;
  std::vector<std::string> lobbyKeys_;
  std::map<int, Player> players_;
  std::map<int, ObjectInfo> objects_;
  int nextViewIndex_ = 1;
  double nextStreamTick_ = 0;
  double streamPhase_ = 0;  // fraction of a tick period, from the room's name
};

}  // namespace net
