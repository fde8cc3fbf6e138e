/*
 * Runs one client's session with the room server: handshake, lobby, room, and moves to another
 * server on a redirect. Transport callbacks queue what arrives, except pongs; Service, called
 * every frame, checks the timeouts, lets Dispatch pass the queue to Handle, then sends pings and
 * streams. Handle applies server messages to the state and to the local copies of players, objects
 * and properties, and tells the callbacks and the sink. Requests such as JoinRoom only set the
 * state and send; the outcome arrives as a message. Broken connections end in Lost, which heads
 * home or closes.
 */
#include "net/client/RoomClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "net/protocol/Nickname.h"
#include "net/protocol/StreamCodec.h"

namespace net {
namespace {

constexpr std::string_view kLog = "RoomClient";
constexpr double kPingPeriod = 1.0;
constexpr double kFirstPingPeriod = 0.1;  // the first few pings come quickly, so the clock settles at once
constexpr int kQuickPings = 5;
constexpr double kRoundTripSmoothing = 0.2;
constexpr int kMaxEventsPerService = 16384;  // bounded, so a flood cannot stall a frame
// A room whose directory record is stale may send the client on once more.
constexpr int kMaxHops = 2;

ObjectInfo InfoOf(const ObjectRecord& record) {
  return {record.viewId, record.owner, record.creator, record.prefab, record.position, record.rotation,
          record.spawnValues};
}

}  // namespace

RoomClient::RoomClient(engine::Clock& clock, Transport* sharedTransport)
    : clock_(clock), transport_(sharedTransport) {
  // With a shared transport ownTransport_ stays empty, and Service then neither services nor
  // flushes: whoever shares the transport does both.
  if (transport_ == nullptr) {
    ownTransport_ = std::make_unique<ClientTransport>(1);
    transport_ = ownTransport_.get();
  }
}

RoomClient::RoomClient(engine::Clock& clock, std::unique_ptr<Transport> ownTransport)
    : clock_(clock), ownTransport_(std::move(ownTransport)), transport_(ownTransport_.get()) {}

RoomClient::~RoomClient() {
  if (peer_ != 0) {
    // The handler goes first, so that the disconnect cannot call back into an object being
    // destroyed.
    transport_->SetHandler(peer_, nullptr);
    transport_->Disconnect(peer_, DisconnectMode::Immediately);
    // No later Service call will send the disconnect, so it has to leave now.
    transport_->Flush();
  }
}

// Walks a copy of the list, because a listener may add or remove callbacks while it is called. One
// removed during the round is skipped by the second lookup; one added has to wait for the next
// event.
template <typename F>
void RoomClient::Notify(F&& call) {
  const auto listeners = callbacks_;
  for (auto* listener : listeners)
    if (std::find(callbacks_.begin(), callbacks_.end(), listener) != callbacks_.end()) call(*listener);
}

void RoomClient::AddCallbacks(RoomCallbacks* callbacks) {
  if (std::find(callbacks_.begin(), callbacks_.end(), callbacks) == callbacks_.end()) callbacks_.push_back(callbacks);
}

void RoomClient::RemoveCallbacks(RoomCallbacks* callbacks) { std::erase(callbacks_, callbacks); }

// Streams go unreliably, since a newer one replaces a lost one; all other messages go reliably.
// Without a peer the message is dropped silently, so a caller's return value of true does not
// prove that anything was sent.
template <typename M>
void RoomClient::Send(const M& message) {
  if (peer_ == 0) return;
  const bool stream = std::is_same_v<M, StreamMsg>;
  transport_->Send(peer_, stream ? Channel::Unreliable : Channel::Reliable, Encode(ClientMessage{message}));
}

bool RoomClient::Connect(const ConnectSettings& settings) {
  if (state_ != ClientState::Disconnected) return false;
  peer_ = transport_->Connect(settings.host, settings.port, *this);
  if (peer_ == 0) {
    engine::Log::Warning(kLog, "cannot reach {}:{}", settings.host, settings.port);
    return false;
  }
  transport_->SetPeerTimeout(peer_, settings.peerTimeoutSeconds);
  settings_ = settings;
  settings_.nickname = CleanNickname(settings.nickname);
  hasSettings_ = true;
  // Kept apart from settings_, whose host and port HopTo overwrites with each move.
  homeHost_ = settings.host;
  homePort_ = settings.port;
  hop_.reset();
  state_ = ClientState::ConnectingToMaster;
  disconnectReason_.clear();
  // Deadlines and silence are measured on timeoutClock_, pings and server time on clock_. Values
  // of the two must not be mixed.
  connectDeadline_ = timeoutClock_->Now() + settings.connectTimeoutSeconds;
  lastHeard_ = lastService_ = timeoutClock_->Now();
  pongs_ = 0;
  // Large enough that the first pong is taken as the best sample.
  bestRoundTrip_ = 1e9;
  offset_ = 0;
  lastServerTime_ = 0;  // another server has another clock
  engine::Log::Info(kLog, "connecting to {}:{} as \"{}\"", settings.host, settings.port, settings_.nickname);
  return true;
}

bool RoomClient::ConnectUsingSettings(std::string_view gameVersion) {
  ConnectSettings settings = appSettings_;
  settings.gameVersion = std::string(gameVersion);
  // A name set earlier through SetNickname is kept; the one in appSettings_ is not used.
  settings.nickname = settings_.nickname;
  return Connect(settings);
}

// Back to the server the game asked for, not to one a hop led to: that one may be what went away.
bool RoomClient::Reconnect() {
  // Set once a Connect has obtained a peer; before that there is no server to return to.
  if (!hasSettings_) return false;
  ConnectSettings settings = settings_;
  settings.host = homeHost_;
  settings.port = homePort_;
  return Connect(settings);
}

void RoomClient::Disconnect() {
  if (peer_ == 0 || state_ == ClientState::Disconnecting) return;
  // With the hop gone and the state no longer Joining, the coming disconnect ends in Closed and
  // not in a trip back home. The state becomes Disconnected only when that event is dispatched.
  hop_.reset();
  state_ = ClientState::Disconnecting;
  transport_->Disconnect(peer_, DisconnectMode::Graceful);
}

bool RoomClient::IsConnectedAndReady() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::Joined;
}

int RoomClient::PingMs() const { return static_cast<int>(std::lround(roundTrip_ * 1000.0)); }

// Example: 50.30 was returned, then a new sample moves the estimate to 50.28. The result stays
// 50.30 until the clock has caught up. Connect and HopTo reset the floor, or a server with a
// smaller clock would seem frozen.
double RoomClient::ServerTime() const {
  // Never runs backwards, even when a better clock sample moves the offset down.
  lastServerTime_ = std::max(lastServerTime_, clock_.Now() + offset_);
  return lastServerTime_;
}

void RoomClient::OnPeerConnected(PeerId peer) {
  // Events of a connection already given up, such as the server left by a hop, do not match peer_
  // and are ignored.
  if (peer != peer_) return;
  lastHeard_ = timeoutClock_->Now();
  inbound_.push_back({Inbound::Kind::Connected, {}, 0});
}

void RoomClient::OnPeerDisconnected(PeerId peer) {
  if (peer != peer_) return;
  // Queued behind the messages received before it, so a refusal that came just ahead still
  // supplies its reason. peer_ is cleared at once, which stops further sends.
  inbound_.push_back({Inbound::Kind::Disconnected, {}, 0});
  peer_ = 0;
}

void RoomClient::OnPeerReceived(PeerId peer, Channel, std::string_view bytes) {
  if (peer != peer_) return;
  // Counted before decoding: even a message that is then dropped shows that the server is alive.
  lastHeard_ = timeoutClock_->Now();
  try {
    auto decoded = DecodeServerMessage(bytes);
    if (const auto* pong = std::get_if<PongMsg>(&decoded.message)) {
      OnPong(pong->clientTime, decoded.time);  // clock samples must not wait behind a paused queue
    } else {
      inbound_.push_back({Inbound::Kind::Message, std::move(decoded.message), decoded.time});
    }
  } catch (const DecodeError& e) {
    engine::Log::Warning(kLog, "dropped a malformed message from the server: {}", e.what());
  }
}

void RoomClient::OnPong(double clientTime, double serverTime) {
  const double now = clock_.Now();
  const double roundTrip = std::max(0.0, now - clientTime);
  // The first sample is taken whole, later ones move the value by a fifth: 100 ms followed by a
  // sample of 200 ms gives 120 ms.
  roundTrip_ = pongs_ == 0 ? roundTrip : roundTrip_ + kRoundTripSmoothing * (roundTrip - roundTrip_);
  ++pongs_;
  // The sample with the shortest round trip bounds the error best; older best samples age out slowly so a
  // changed route is followed.
  bestRoundTrip_ = std::min(bestRoundTrip_ * 1.05 + 0.0005, 1e9);
  // A best of 40 ms has just been relaxed to 42.5 ms, so a sample of 42 ms replaces it. One of 50
  // ms does not, but the bar rises again with the next pong.
  if (roundTrip <= bestRoundTrip_) {
    bestRoundTrip_ = roundTrip;
    // Assumes the server stamped its time halfway through the round trip. With now 10.00, a round
    // trip of 0.08 and server time 50.00 the offset is 40.04, which makes the server's present
    // time 50.04.
    offset_ = serverTime + roundTrip / 2 - now;
  }
}

// The order matters: receive first, so that fresh answers count before silence is judged; then
// dispatch, so that pings and streams go by the new state; flush last, so that they leave in this
// frame.
void RoomClient::Service() {
  if (ownTransport_) ownTransport_->Service(0, kMaxEventsPerService);
  const double now = clock_.Now();
  const double waited = timeoutClock_->Now();
  // Covers the first connection and each hop until its Welcome, since both set connectDeadline_.
  const bool handshaking = state_ == ClientState::ConnectingToMaster || (hop_ && !hop_->welcomed);
  if (handshaking && waited > connectDeadline_ && peer_ != 0) {
    transport_->Disconnect(peer_, DisconnectMode::Immediately);
    // Cleared before Lost, which may open a connection to the home server and store the new peer
    // here.
    peer_ = 0;
    Lost("the server did not answer in time");
  }
  // Silence is judged only over time the client was there to hear: after a frame that took longer than
  // half the timeout (a scene load, a debugger) the count starts again.
  const double timeout = settings_.peerTimeoutSeconds;
  // With a timeout of 10 s a gap of 6 s between two calls restarts the count, while one of 4 s
  // does not.
  if (waited - lastService_ > timeout / 2) lastHeard_ = std::max(lastHeard_, waited);
  lastService_ = waited;
  const auto expectsAnswers = [this] {
    // While first connecting, the deadline above applies instead; while disconnecting, no answer
    // is due. During a hop the state is Joining, so both checks run.
    return state_ != ClientState::ConnectingToMaster && state_ != ClientState::Disconnecting;
  };
  if (peer_ != 0 && expectsAnswers() && waited - lastHeard_ > timeout) {
    transport_->Disconnect(peer_, DisconnectMode::Immediately);
    peer_ = 0;
    Lost("the server stopped answering");
  }
  Dispatch();
  if (peer_ != 0 && expectsAnswers() && now >= nextPing_) {  // the state may have moved in Dispatch
    // Pings are what the server answers when nothing else is going on, so several fit in one timeout.
    Send(PingMsg{now});
    // With a timeout of 10 s the normal period stays 1 s; with 2 s it shrinks to 0.5 s.
    nextPing_ = now + std::min(pongs_ < kQuickPings ? kFirstPingPeriod : kPingPeriod, timeout / 4);
  }
  // Ticks fall on a grid of the shared clock, so every client of a room sends at nearly the same moment and
  // the server relays a whole tick of the room in one packet per player. Each room's grid has its own phase
  // so that the rooms of a busy server do not all send at once.
  if (state_ == ClientState::Joined && ServerTime() >= nextStreamTick_) {
    const double period = 1.0 / std::max(1, settings_.streamsPerSecond);
    const double phase = streamPhase_ * period;
    // At 10 ticks per second and a phase of 0.03 s, a server time of 5.17 gives floor(51.4) + 1 =
    // 52, so the next tick is at 5.23. Ticks missed in a long frame are skipped, not made up for.
    nextStreamTick_ = (std::floor((ServerTime() - phase) / period) + 1.0) * period + phase;
    SendStreams();
  }
  if (ownTransport_) ownTransport_->Flush();
}

void RoomClient::SendStreams() {
  if (sink_ == nullptr) return;
  std::vector<StreamEntry> entries;
  sink_->WriteStreams(entries);
  if (entries.empty()) return;
  std::string batch;
  std::string values;
  for (const auto& entry : entries) {
    // The sink may offer views this client does not own; just its own go out. If none remain, no
    // message is sent.
    if (!IsMine(entry.viewId)) continue;
    values.clear();
    AppendStreamValues(values, entry.values);
    AppendStreamEntry(batch, entry.viewId, values);
  }
  if (!batch.empty()) Send(StreamMsg{std::move(batch)});
}

void RoomClient::Dispatch() {
  while (!inbound_.empty()) {
    if (sink_ != nullptr && sink_->IsDispatchPaused()) {
      // A scene is loading: hold everything back in order, except streams, which are stale by then.
      std::erase_if(inbound_, [](const Inbound& in) {
        return in.kind == Inbound::Kind::Message && std::holds_alternative<StreamRelayMsg>(in.message);
      });
      // A disconnect waits here as well, so it is reported after the scene has loaded.
      return;
    }
    // Objects built in this dispatch get their Start before anything else reaches them; further creations
    // go on (a late joiner builds the whole room in one frame).
    if (sink_ != nullptr && sink_->IsWaitingForStarts()) {
      // Checked anew for each entry, since the message handled just before may have created an
      // object.
      const Inbound& next = inbound_.front();
      if (next.kind != Inbound::Kind::Message || !std::holds_alternative<InstantiatedMsg>(next.message)) return;
    }
    // Moved out before it is handled, because a handler can reach HopTo, which clears the queue; a
    // reference into it would then dangle.
    Inbound in = std::move(inbound_.front());
    inbound_.pop_front();
    switch (in.kind) {
      case Inbound::Kind::Connected:
        if (hop_ && !hop_->welcomed) {
          Send(HelloMsg{settings_.gameVersion, settings_.nickname});  // the game was told of its connection
          break;
        }
        // The game may have called Disconnect before the connection was up; then no Hello is sent.
        if (state_ != ClientState::ConnectingToMaster) break;
        Send(HelloMsg{settings_.gameVersion, settings_.nickname});
        Notify([](RoomCallbacks& c) { c.OnConnected(); });
        break;
      case Inbound::Kind::Disconnected:
        // A RefusedMsg handled earlier has left the server's own reason; otherwise a general text
        // is used.
        Lost(disconnectReason_.empty() ? "the connection was closed" : disconnectReason_);
        break;
      case Inbound::Kind::Message: Handle(in.message, in.time); break;
    }
  }
}

void RoomClient::Closed(std::string reason) {
  hop_.reset();
  // Read before the state changes, so that closing twice notifies once.
  const bool wasConnected = state_ != ClientState::Disconnected;
  ClearRoom();
  state_ = ClientState::Disconnected;
  inLobby_ = false;
  disconnectReason_ = std::move(reason);
  if (!wasConnected) return;
  engine::Log::Info(kLog, "disconnected: {}", disconnectReason_);
  // The room is cleared and the state is Disconnected by now, so Connect accepts a call made from
  // a listener.
  Notify([this](RoomCallbacks& c) { c.OnDisconnected(disconnectReason_); });
}

void RoomClient::ClearRoom() {
  // The sink hears of each object while the records still exist, so that it can take down what it
  // built for them.
  if (sink_ != nullptr)
    for (const auto& [viewId, object] : objects_) sink_->OnObjectDestroyed(viewId);
  objects_.clear();
  players_.clear();
  roomProperties_.clear();
  lobbyKeys_.clear();
  roomName_.clear();
  localActor_ = 0;
  master_ = 0;
  maxPlayers_ = 0;
}

void RoomClient::Handle(const ServerMessage& message, double time) {
  const bool inRoom = state_ == ClientState::Joined;
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, WelcomeMsg>) {
          if (hop_ && !hop_->welcomed) {
            hop_->welcomed = true;
            region_ = m.region;
            offset_ = time - clock_.Now();
            // On the room's server the join is sent again by name and the state stays Joining. The
            // game hears nothing of the move until JoinedMsg or a failure.
            if (!hop_->home) {
              Send(JoinRoomMsg{hop_->room});
              return;
            }
            // Home again after a failed move: the request failed, the client is where it was.
            const Hop hop = *std::exchange(hop_, std::nullopt);
            // Must come before JoinLobby, which is refused in any state but ConnectedToMaster.
            state_ = ClientState::ConnectedToMaster;
            if (hop.lobby) JoinLobby();
            ReportJoinFailure(hop.operation, ErrorCode::ServerFull, hop.failure);
            return;
          }
          if (state_ != ClientState::ConnectingToMaster) return;
          region_ = m.region;
          state_ = ClientState::ConnectedToMaster;
          offset_ = time - clock_.Now();  // a first guess until the pings come back
          engine::Log::Info(kLog, "connected to the room server (region {})", region_);
          Notify([](RoomCallbacks& c) { c.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, RefusedMsg>) {
          engine::Log::Warning(kLog, "the server closes the connection: {}", m.reason);
          // Just kept here: the Disconnected event that follows reads it for its reason.
          disconnectReason_ = m.reason;
        } else if constexpr (std::is_same_v<M, RoomListMsg>) {
          roomList_.clear();
          for (const auto& room : m.rooms)
            roomList_.push_back({room.name, room.players, room.maxPlayers, room.open, room.properties});
          Notify([this](RoomCallbacks& c) { c.OnRoomListUpdate(roomList_); });
        } else if constexpr (std::is_same_v<M, RedirectMsg>) {
          OnRedirect(m);
        } else if constexpr (std::is_same_v<M, OpFailedMsg>) {
          // Ends a failed create or join. A request refused inside a room leaves the state as it
          // is.
          if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
          const auto code = static_cast<ErrorCode>(m.code);
          if (hop_ && hop_->welcomed && !hop_->home) {
            // The room's server refused the join it was sent for: the game hears of the request it made,
            // and stays on this server, which is a lobby like any other.
            const Hop hop = *std::exchange(hop_, std::nullopt);
            if (hop.lobby) JoinLobby();
            return ReportJoinFailure(hop.operation, code, m.message);
          }
          switch (static_cast<Operation>(m.operation)) {
            case Operation::Create: Notify([&](RoomCallbacks& c) { c.OnCreateRoomFailed(code, m.message); }); break;
            case Operation::Join: Notify([&](RoomCallbacks& c) { c.OnJoinRoomFailed(code, m.message); }); break;
            case Operation::JoinRandom:
              Notify([&](RoomCallbacks& c) { c.OnJoinRandomFailed(code, m.message); });
              break;
            default: engine::Log::Warning(kLog, "request refused: {}", m.message); break;
          }
        } else if constexpr (std::is_same_v<M, JoinedMsg>) {
          // Accepts the answer to a create, a join or a random join alike, since all three wait in
          // Joining.
          if (state_ != ClientState::Joining) return;
          if (hop_) engine::Log::Info(kLog, "the room is on {}:{}", settings_.host, settings_.port);
          hop_.reset();
          state_ = ClientState::Joined;
          inLobby_ = false;
          roomName_ = m.name;
          localActor_ = m.actor;
          maxPlayers_ = m.maxPlayers;
          open_ = m.open;
          visible_ = m.visible;
          master_ = m.master;
          roomProperties_ = m.properties;
          lobbyKeys_ = m.lobbyKeys;
          // The server's list replaces the old one whole, and the local and master flags are
          // derived from the actor numbers.
          players_.clear();
          for (const auto& p : m.players)
            players_[p.actor] = Player{p.actor, p.nickname, p.properties, p.actor == m.actor, p.actor == m.master};
          // Server time is not below zero, so the first streams go out at the next check; from
          // then on the grid decides.
          nextStreamTick_ = 0;
          std::uint32_t hash = 2166136261u;  // FNV-1a: the same phase on every client of the room
          for (unsigned char ch : roomName_) hash = (hash ^ ch) * 16777619u;
          // Gives a fraction of the period from 0 to 0.999: a hash ending in 250 shifts the room's
          // ticks by a quarter period.
          streamPhase_ = static_cast<double>(hash % 1000) / 1000.0;
          engine::Log::Info(kLog, "joined room \"{}\" as actor {}", roomName_, localActor_);
          Notify([](RoomCallbacks& c) { c.OnJoinedRoom(); });
          // Follows OnJoinedRoom, so listeners know the room before its scene is asked for.
          if (syncScene_ && !m.scene.empty() && sink_ != nullptr) sink_->OnLoadScene(m.scene);
        } else if constexpr (std::is_same_v<M, LeftMsg>) {
          if (state_ != ClientState::Leaving) return;
          state_ = ClientState::ConnectedToMaster;
          // The state has already left the room, so a sink that asks IsMine during the clean-up
          // gets false.
          ClearRoom();
          Notify([](RoomCallbacks& c) { c.OnLeftRoom(); });
          // Back on the lobby side, as after connecting: listeners that join the lobby there do so again.
          Notify([](RoomCallbacks& c) { c.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, StreamRelayMsg>) {
          if (inRoom) HandleStreams(m.entries, time);
        } else {
          if (!inRoom) return;  // the rest belongs to a room we are leaving or never joined
          if constexpr (std::is_same_v<M, PlayerEnteredMsg>) {
            const auto& p = m.player;
            const Player& player = players_[p.actor] = Player{p.actor, p.nickname, p.properties, false, false};
            Notify([&](RoomCallbacks& c) { c.OnPlayerEntered(player); });
          } else if constexpr (std::is_same_v<M, PlayerLeftMsg>) {
            auto found = players_.find(m.actor);
            if (found == players_.end()) return;
            // A copy, because listeners still need the player after the record is erased.
            const Player player = found->second;
            players_.erase(found);
            // The new master is known before "player left" is told; "master switched" follows.
            master_ = m.master;
            for (auto& [actor, other] : players_) other.isMaster = actor == master_;
            Notify([&](RoomCallbacks& c) { c.OnPlayerLeft(player); });
          } else if constexpr (std::is_same_v<M, RoomPropsMsg>) {
            // Applied before the listeners run, so they read the new values. SetRoomProperties
            // changes nothing locally, so its effect shows when this message comes.
            ApplyChanges(roomProperties_, m.changes);
            Notify([&](RoomCallbacks& c) { c.OnRoomPropertiesChanged(m.changes); });
          } else if constexpr (std::is_same_v<M, PlayerPropsMsg>) {
            auto found = players_.find(m.actor);
            if (found == players_.end()) return;
            ApplyChanges(found->second.customProperties, m.changes);
            const Player& player = found->second;
            Notify([&](RoomCallbacks& c) { c.OnPlayerPropertiesChanged(player, m.changes); });
          } else if constexpr (std::is_same_v<M, RoomFlagsMsg>) {
            open_ = m.open;
            visible_ = m.visible;
          } else if constexpr (std::is_same_v<M, MasterChangedMsg>) {
            master_ = m.actor;
            for (auto& [actor, player] : players_) player.isMaster = actor == master_;
            auto found = players_.find(master_);
            if (found == players_.end()) return;
            const Player& newMaster = found->second;
            Notify([&](RoomCallbacks& c) { c.OnMasterClientSwitched(newMaster); });
          } else if constexpr (std::is_same_v<M, InstantiatedMsg>) {
            // CreateObject has already stored and announced this client's own objects, so a
            // message naming one of them must not build it twice.
            if (objects_.count(m.object.viewId) != 0) return;
            const ObjectInfo& info = objects_[m.object.viewId] = InfoOf(m.object);
            if (sink_ != nullptr) sink_->OnObjectCreated(info);
          } else if constexpr (std::is_same_v<M, DestroyedMsg>) {
            // An object that DestroyObject removed is no longer in the map, so the sink is not
            // told a second time.
            if (objects_.erase(m.viewId) != 0 && sink_ != nullptr) sink_->OnObjectDestroyed(m.viewId);
          } else if constexpr (std::is_same_v<M, CallRelayMsg>) {
            if (sink_ != nullptr) sink_->OnCall(CallInfo{m.sender, m.viewId, m.sentTime}, m.method, m.args);
          } else if constexpr (std::is_same_v<M, SceneLoadMsg>) {
            if (syncScene_ && sink_ != nullptr) sink_->OnLoadScene(m.scene);
          } else if constexpr (std::is_same_v<M, PlayerNicknameMsg>) {
            auto found = players_.find(m.actor);
            // An unchanged name is not announced.
            if (found == players_.end() || found->second.nickname == m.nickname) return;
            const std::string previous = std::exchange(found->second.nickname, m.nickname);
            const Player& player = found->second;
            Notify([&](RoomCallbacks& c) { c.OnPlayerNicknameChanged(player, previous); });
          }
        }
      },
      message);
}

void RoomClient::ReportJoinFailure(Operation operation, ErrorCode code, const std::string& message) {
  if (operation == Operation::JoinRandom) Notify([&](RoomCallbacks& c) { c.OnJoinRandomFailed(code, message); });
  else Notify([&](RoomCallbacks& c) { c.OnJoinRoomFailed(code, message); });
}

void RoomClient::OnRedirect(const RedirectMsg& redirect) {
  // A redirect counts only as the answer to a pending join, and not on the way home, where the
  // request has already failed.
  if (state_ != ClientState::Joining || (hop_ && hop_->home)) return;
  const auto operation =
      redirect.operation == static_cast<std::int32_t>(Operation::JoinRandom) ? Operation::JoinRandom : Operation::Join;
  // A further redirect goes on with the existing hop, which keeps the game's own operation and
  // whether it was in the lobby. inLobby_ has to be read here because HopTo clears it.
  Hop hop = hop_.value_or(Hop{operation, {}, 0, false, false, inLobby_, {}});
  // Two moves are followed; a third redirect fails the request, as does one with a port or host
  // that cannot be used.
  if (hop.moves >= kMaxHops || redirect.port <= 0 || redirect.port > 65535 || redirect.host.empty()) {
    hop_.reset();
    state_ = ClientState::ConnectedToMaster;
    // After an earlier move the lobby membership is gone and is renewed. If the very first
    // redirect is refused, the client never left its lobby.
    if (hop.lobby && !inLobby_) JoinLobby();
    return ReportJoinFailure(hop.operation, ErrorCode::RoomNotFound, "The room could not be found on its server");
  }
  ++hop.moves;
  hop.room = redirect.room;
  hop.welcomed = false;
  // Stored before HopTo, because HopFailed and the handshake checks look for it.
  hop_ = std::move(hop);
  engine::Log::Info(kLog, "room \"{}\" is on {}:{}; moving there", redirect.room, redirect.host, redirect.port);
  if (!HopTo(redirect.host, static_cast<std::uint16_t>(redirect.port)))
    HopFailed(fmt::format("cannot reach {}:{}", redirect.host, redirect.port));
}

// Leaves the current server at once (the old server frees the seat as for any disconnect) and opens the
// connection to the next; what was still queued from the old server is dropped.
bool RoomClient::HopTo(const std::string& host, std::uint16_t port) {
  if (peer_ != 0) {
    // Without its handler the old connection cannot report its end to this client.
    transport_->SetHandler(peer_, nullptr);
    transport_->Disconnect(peer_, DisconnectMode::Immediately);
  }
  inbound_.clear();
  inLobby_ = false;
  roomList_.clear();
  peer_ = transport_->Connect(host, port, *this);
  // settings_ still names the previous server here; the caller decides where to go next.
  if (peer_ == 0) return false;
  transport_->SetPeerTimeout(peer_, settings_.peerTimeoutSeconds);
  settings_.host = host;
  settings_.port = port;
  connectDeadline_ = timeoutClock_->Now() + settings_.connectTimeoutSeconds;
  lastHeard_ = lastService_ = timeoutClock_->Now();
  // Restarts the quick pings, as the samples of the old server say nothing about the new one's
  // clock.
  pongs_ = 0;
  bestRoundTrip_ = 1e9;
  offset_ = 0;
  lastServerTime_ = 0;  // another server has another clock
  return true;
}

// The room's server could not be reached: back to the home server, where the request is reported failed.
// When home cannot be reached either, the connection is gone (OnDisconnected).
void RoomClient::HopFailed(std::string reason) {
  // Without a hop, or when home itself has failed, there is nowhere left to go.
  if (!hop_ || hop_->home) return Closed(std::move(reason));
  engine::Log::Warning(kLog, "the room's server cannot be reached ({}); back to {}:{}", reason, homeHost_, homePort_);
  hop_->home = true;
  hop_->welcomed = false;
  // Kept until the home server's Welcome, when it is reported as the failure of the game's
  // request.
  hop_->failure = "The room's server cannot be reached: " + reason;
  // A reason given by the room's server must not explain a later loss of the home connection.
  disconnectReason_.clear();
  if (!HopTo(homeHost_, homePort_)) Closed(std::move(reason));
}

// Timeouts and closed connections both come here. During a hop they lead back home; otherwise the
// session ends.
void RoomClient::Lost(std::string reason) {
  if (hop_ && state_ == ClientState::Joining) return HopFailed(std::move(reason));
  Closed(std::move(reason));
}

void RoomClient::HandleStreams(const std::string& batch, double time) {
  if (sink_ == nullptr) return;
  try {
    // Errors are caught at two levels: values that cannot be read cost one view its update, while
    // a batch that cannot be split is given up.
    for (const auto& raw : SplitStreamBatch(batch)) {
      auto found = objects_.find(raw.viewId);
      if (found == objects_.end() && !SceneViewIds::IsSceneView(raw.viewId)) continue;  // not (yet) known here
      StreamEntry entry{raw.viewId, {}};
      try {
        entry.values = ReadStreamValues(raw.values);
      } catch (const DecodeError& e) {
        engine::Log::Warning(kLog, "dropped the stream of view {}: {}", raw.viewId, e.what());
        continue;
      }
      // Scene views and objects with owner 0 belong to the room, so the master counts as their
      // sender.
      const int sender = found == objects_.end() || found->second.owner == 0 ? master_ : found->second.owner;
      sink_->ReadStream(entry, sender, time);
    }
  } catch (const DecodeError& e) {
    engine::Log::Warning(kLog, "dropped a stream batch: {}", e.what());
  }
}

// Guards the requests made from the lobby side. Each join or create then sets Joining, so a second
// one is refused here until the first is answered.
bool RoomClient::Ready(std::string_view what) const {
  if (state_ == ClientState::ConnectedToMaster) return true;
  engine::Log::Warning(kLog, "{} needs a connection outside a room (state {})", what, ToString(state_));
  return false;
}

bool RoomClient::Refuse(std::string_view what) const {
  engine::Log::Warning(kLog, "{}", what);
  return false;
}

// The refusals game code runs into on purpose (it asks on every client and lets the master's request
// count): an info line, so that warnings keep meaning something is wrong.
bool RoomClient::RefuseQuietly(std::string_view what) const {
  engine::Log::Info(kLog, "{}", what);
  return false;
}

bool RoomClient::JoinLobby() {
  if (!Ready("joining the lobby")) return false;
  // Set without waiting for an answer; the rooms arrive later as a RoomListMsg.
  inLobby_ = true;
  Send(JoinLobbyMsg{true});
  return true;
}

void RoomClient::SetNickname(std::string_view nickname) {
  std::string cleaned = CleanNickname(nickname);
  // Compares cleaned names, so a spelling that cleans to the current name sends nothing.
  if (cleaned == settings_.nickname) return;
  settings_.nickname = std::move(cleaned);
  // Before the handshake the name goes with the Hello; in a room the local record changes with the
  // server's echo, as every other player's record does.
  if (state_ != ClientState::Disconnected && state_ != ClientState::ConnectingToMaster)
    Send(SetNicknameMsg{settings_.nickname});
}

bool RoomClient::JoinRandomRoom(const Properties& expected, int maxPlayers) {
  if (!Ready("a random join")) return false;
  state_ = ClientState::Joining;
  Send(JoinRandomMsg{expected, maxPlayers});
  return true;
}

bool RoomClient::CreateRoom(std::string_view name, const RoomOptions& options) {
  if (!Ready("creating a room")) return false;
  // Creating shares the Joining state, because success is answered by the same JoinedMsg as a
  // join.
  state_ = ClientState::Joining;
  Send(CreateRoomMsg{std::string(name), options.maxPlayers, options.isVisible, options.isOpen,
                     options.emptyRoomTtlMs, options.cleanupCacheOnLeave, options.customProperties,
                     options.lobbyProperties});
  return true;
}

bool RoomClient::JoinRoom(std::string_view name) {
  if (!Ready("joining a room")) return false;
  state_ = ClientState::Joining;
  Send(JoinRoomMsg{std::string(name)});
  return true;
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
  if (state_ != ClientState::Joined) return false;
  // The room's data stays readable until LeftMsg arrives, but room messages are ignored from here
  // on.
  state_ = ClientState::Leaving;
  Send(LeaveRoomMsg{becomeInactive});
  return true;
}

std::vector<Player> RoomClient::Players() const {
  std::vector<Player> list;
  for (const auto& [actor, player] : players_) list.push_back(player);
  return list;
}

// The pointer leads into players_, so it should not be kept past that player's leaving or the
// clearing of the room.
const Player* RoomClient::PlayerByActor(int actorNumber) const {
  auto found = players_.find(actorNumber);
  return found == players_.end() ? nullptr : &found->second;
}

bool RoomClient::SetOpen(bool open) {
  if (!IsMasterClient()) return Refuse("only the master client opens or closes the room");
  // The message carries both flags, so the other one goes along unchanged. Storing the new value
  // at once lets a SetVisible that follows directly send the right pair.
  Send(SetRoomFlagsMsg{open, visible_});
  open_ = open;
  return true;
}

bool RoomClient::SetVisible(bool visible) {
  if (!IsMasterClient()) return Refuse("only the master client shows or hides the room");
  Send(SetRoomFlagsMsg{open_, visible});
  visible_ = visible;
  return true;
}

bool RoomClient::SetMasterClient(int actorNumber) {
  if (InRoom() && actorNumber == master_) return true;  // already master: nothing to hand over
  if (!IsMasterClient()) return Refuse("only the master client hands the role over");
  if (players_.count(actorNumber) == 0) return Refuse("no such player to make master");
  // master_ stays as it is until the server's MasterChangedMsg or PlayerLeftMsg sets it.
  Send(SetMasterMsg{actorNumber});
  return true;
}

bool RoomClient::SetRoomProperties(const Properties& changes) {
  if (!InRoom()) return Refuse("room properties need a room");
  if (!IsMasterClient()) return RefuseQuietly("room properties are written by the master client only; not sent");
  Send(SetRoomPropsMsg{changes});
  return true;
}

bool RoomClient::SetPlayerProperties(int actorNumber, const Properties& changes) {
  if (!InRoom()) return Refuse("player properties need a room");
  if (actorNumber != localActor_ && !IsMasterClient())
    return Refuse("another player's properties are written by the master client only; not sent");
  Send(SetPlayerPropsMsg{actorNumber, changes});
  return true;
}

bool RoomClient::SetScore(int actorNumber, int score) {
  return SetPlayerProperties(actorNumber, {{"score", std::int32_t{score}}});
}

int RoomClient::CreateObject(std::string_view prefab, Vec3f position, float rotation, std::vector<Value> spawnValues,
                             bool roomOwned) {
  // The comma runs the warning and then yields 0, the id that stands for no object.
  if (!InRoom()) return Refuse("networked objects need a room"), 0;
  if (roomOwned && !IsMasterClient()) {
    engine::Log::Info(kLog, "room object \"{}\" asked for on a client that is not the master; the master makes it",
                      prefab);
    return 0;
  }
  // Each actor numbers its objects in its own block, so clients need not ask each other. If the
  // block size were 1000, actor 3 would use 3001 to 3999.
  const int first = localActor_ * kViewIdsPerActor;
  int viewId = 0;
  for (int tries = 1; tries < kViewIdsPerActor && viewId == 0; ++tries) {
    const int candidate = first + nextViewIndex_;
    // Goes round the block and wraps to 1, as index 0 is not handed out. An id just freed is thus
    // reused late, and one still in use is stepped over.
    nextViewIndex_ = nextViewIndex_ + 1 >= kViewIdsPerActor ? 1 : nextViewIndex_ + 1;
    if (objects_.count(candidate) == 0) viewId = candidate;
  }
  if (viewId == 0) return Refuse("no free view id left"), 0;
  // Owner 0 marks a room object, which IsMine gives to whoever is master; the creator is recorded
  // either way.
  ObjectRecord record{viewId, roomOwned ? 0 : localActor_, localActor_, std::string(prefab), position, rotation,
                      std::move(spawnValues)};
  Send(InstantiateMsg{record});
  // The object exists here at once, without waiting for the server.
  const ObjectInfo& info = objects_[viewId] = InfoOf(record);
  if (sink_ != nullptr) sink_->OnObjectCreated(info);
  return viewId;
}

bool RoomClient::DestroyObject(int viewId) {
  if (!InRoom()) return false;
  if (objects_.count(viewId) == 0) return false;
  if (!IsMine(viewId) && !IsMasterClient()) return Refuse("an object is destroyed by its owner or the master only");
  Send(DestroyMsg{viewId});
  // Erased before the sink is told, so FindObject no longer returns it during that call.
  objects_.erase(viewId);
  if (sink_ != nullptr) sink_->OnObjectDestroyed(viewId);
  return true;
}

const ObjectInfo* RoomClient::FindObject(int viewId) const {
  auto found = objects_.find(viewId);
  return found == objects_.end() ? nullptr : &found->second;
}

// A view is this client's when it owns the object, or when it is master and the object belongs to
// the room or is a scene view without a record. When the master changes, those room views change
// hands with no change to the records.
bool RoomClient::IsMine(int viewId) const {
  if (!InRoom()) return false;
  auto found = objects_.find(viewId);
  if (found == objects_.end()) return SceneViewIds::IsSceneView(viewId) && IsMasterClient();
  return found->second.owner == localActor_ || (found->second.owner == 0 && IsMasterClient());
}

bool RoomClient::SendCall(int viewId, std::string_view method, CallTarget target, std::vector<Value> args) {
  if (!InRoom()) return Refuse("remote calls need a room");
  if (viewId < SceneViewIds::First) return Refuse("a remote call for a view id that no view has; not sent");
  Send(CallMsg{viewId, std::string(method), static_cast<std::int32_t>(target), args});
  // For these two targets the call also runs here immediately, before any answer from the server.
  // args is still needed for that, which is why the message above copies it.
  if ((target == CallTarget::All || target == CallTarget::AllBuffered) && sink_ != nullptr)
    sink_->OnCall(CallInfo{localActor_, viewId, ServerTime()}, method, args);
  return true;
}

bool RoomClient::LoadScene(std::string_view scene) {
  if (!IsMasterClient()) return Refuse("scenes are loaded for the room by the master client only");
  Send(LoadSceneMsg{std::string(scene)});
  // The master loads right away whatever syncScene_ says; that flag decides about scenes announced
  // by the server.
  if (sink_ != nullptr) sink_->OnLoadScene(scene);
  return true;
}

}  // namespace net
