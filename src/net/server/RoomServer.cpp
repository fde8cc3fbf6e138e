/*
 * Runs the rooms of a multiplayer game: it admits peers, seats them in rooms, checks what each may
 * do and relays it to the others. Service is the heartbeat: the transport calls back with
 * connections and packets, and then due stream batches, expired rooms and room lists are dealt
 * with before the output is flushed. A packet goes through OnPeerReceived, the rate check in
 * OnReceive and the decoding in Handle to one handler per message kind. Handlers answer a broken
 * rule with Refuse, which ends the connection, and an unmet request with Fail. Peers and rooms
 * point at each other, so Enter and LeaveRoom have to change both sides together.
 */
#include "net/server/RoomServer.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

#include "engine/log/Log.h"
#include "net/protocol/Nickname.h"
#include "net/protocol/StreamCodec.h"
#include "net/server/ServerConfigValidation.h"
#include "net/transport/EnetTransport.h"

namespace net {
namespace {

constexpr std::string_view kLog = "RoomServer";
constexpr int kMaxEventsPerTurn = 8192;
constexpr std::size_t kMaxRoomsListed = 500;
// A relay packet is sent off before the next entry would take it past this size.
constexpr std::size_t kMaxRelayBatchBytes = 16 * 1024;

bool SameValue(const Value& a, const Value& b) { return a == b; }

// Picks the properties the room shows in the lobby. A lobby key with no property set is left out,
// so it does not appear as a null.
Properties Listed(const Room& room) {
  Properties listed;
  for (const auto& key : room.lobbyKeys) {
    auto found = room.properties.find(key);
    if (found != room.properties.end()) listed.emplace(key, found->second);
  }
  return listed;
}

// What a buffered call takes in memory, near enough: its method, its arguments and a fixed overhead.
std::size_t BufferedSize(const CallRelayMsg& call) {
  // Example: a call to "Fire" with the single argument "abc" counts 64 + 4 + sizeof(Value) + 3
  // bytes. Only the sum against maxBufferedBytes uses this, not any packet size.
  std::size_t size = 64 + call.method.size();
  for (const auto& arg : call.args) {
    size += sizeof(Value);
    if (const auto* s = std::get_if<std::string>(&arg)) size += s->size();
    if (const auto* list = std::get_if<std::vector<std::string>>(&arg))
      for (const auto& item : *list) size += sizeof(std::string) + item.size();
    if (const auto* ints = std::get_if<std::vector<std::int32_t>>(&arg)) size += 4 * ints->size();
    if (const auto* points = std::get_if<std::vector<Vec3f>>(&arg)) size += 12 * points->size();
  }
  return size;
}

// Has to follow every removal from bufferedCalls, or the room would go on counting calls it no
// longer holds and refuse new ones too early.
void RecountBuffered(Room& room) {
  room.bufferedBytes = 0;
  for (const auto& call : room.bufferedCalls) room.bufferedBytes += BufferedSize(call);
}

PlayerRecord RecordOf(std::int32_t actor, const RoomMember& member) {
  return {actor, member.nickname, member.properties};
}

// What every client's decoder accepts in one message; the room list and a joiner's room state stay within it.
const DecodeLimits kClientLimits{};

// Encoded size of one property: its key and its value.
std::size_t PropertyBytes(const std::string& key, const Value& value) {
  // Measured by really encoding the pair, so the figure matches what the properties add to a
  // packet.
  msgpack::sbuffer buffer;
  Packer packer(buffer);
  packer.pack(key);
  PackValue(packer, value);
  return buffer.size();
}

std::size_t PropertiesBytes(const Properties& properties) {
  std::size_t bytes = 0;
  for (const auto& [key, value] : properties) bytes += PropertyBytes(key, value);
  return bytes;
}

// The properties' size and key count once `changes` are applied (a null value removes its key).
struct GrownProperties {
  std::size_t bytes = 0;
  std::size_t keys = 0;
};
// Works out the result without touching the properties, so a handler can turn an update down with
// nothing to undo. `bytes` has to be the present encoded size of `properties`, or the subtraction
// could wrap below zero. Example: 40 bytes in 3 keys, one 10-byte property replaced by one of 14,
// gives 44 bytes and still 3 keys; a null value instead gives 30 bytes and 2 keys.
GrownProperties AfterChanges(const Properties& properties, std::size_t bytes, const Properties& changes) {
  GrownProperties grown{bytes, properties.size()};
  for (const auto& [key, value] : changes) {
    auto found = properties.find(key);
    if (found != properties.end()) {
      grown.bytes -= PropertyBytes(key, found->second);
      --grown.keys;
    }
    if (!std::holds_alternative<std::monostate>(value)) {
      grown.bytes += PropertyBytes(key, value);
      ++grown.keys;
    }
  }
  return grown;
}

// A joiner's Joined message, near enough and never less: the room's fields, its lobby keys and properties,
// every seated player's record and, for every free seat, the largest record a newcomer brings.
constexpr std::size_t kJoinedOverhead = 64;
constexpr std::size_t kPlayerRecordOverhead = 24;
constexpr std::size_t kMaxNicknameBytes = 4 * kMaxNicknameChars;
// Counting the free seats now means a room accepted at this size can still be described to its
// last joiner. With 8 seats and 3 players, 5 seats are added at 24 + kMaxNicknameBytes each.
// Callers that test a change subtract the old part from this sum and add the new one, which cannot
// wrap because the old part is included here.
std::size_t JoinedBytes(const Room& room) {
  std::size_t bytes = kJoinedOverhead + room.name.size() + room.scene.size() + room.propertiesBytes;
  for (const auto& key : room.lobbyKeys) bytes += key.size() + 5;
  for (const auto& [actor, member] : room.members)
    bytes += kPlayerRecordOverhead + member.nickname.size() + member.propertiesBytes;
  const std::size_t seated = room.members.size();
  // Tested before subtracting, since the unsigned difference would wrap if more were seated than
  // there are seats.
  const std::size_t free = room.maxPlayers > static_cast<int>(seated) ? room.maxPlayers - seated : 0;
  return bytes + free * (kPlayerRecordOverhead + kMaxNicknameBytes);
}

}  // namespace

RoomServer::RoomServer(ServerConfig config, engine::Clock& clock) : config_(std::move(config)), clock_(clock) {}

// Keeps only a pointer to the transport. Once Start has run, the destructor still uses it, so it
// has to outlive this server.
RoomServer::RoomServer(ServerConfig config, engine::Clock& clock, Transport& transport)
    : config_(std::move(config)), clock_(clock), given_(&transport) {}

RoomServer::~RoomServer() {
  if (transport_ == nullptr) return;
  // The listener goes first, so the disconnects below cannot call back into this object while
  // peers_ is being walked.
  transport_->SetListener(nullptr);
  for (auto& [link, peer] : peers_) transport_->Disconnect(link, DisconnectMode::Immediately);
  transport_->Flush();
}

// A second call changes nothing. When listening fails, transport_ stays null, so Start may be
// called again, and until it succeeds Service returns at once.
bool RoomServer::Start() {
  if (transport_ != nullptr) return true;
  if (given_ != nullptr) {
    transport_ = given_;
    transport_->SetListener(this);
    engine::Log::Info(kLog, "serving in process (region {}, at most {} rooms)", config_.region, config_.maxRooms);
    return true;
  }
  // ENet answers no one once its slots are taken; keeping a few beyond the admitted clients lets the next
  // ones be told that the server is full.
  const int admitted = std::clamp(config_.maxPeers, 1, kMaxPeersPerHost - kRefusalSlots);
  if (admitted < config_.maxPeers)
    engine::Log::Info(kLog, "serving at most {} clients: the host's last {} slots tell newcomers the server is full",
                      admitted, kRefusalSlots);
  // OnConnect compares against this value, so the clamped number has to be stored for the refusal
  // slots to stay free for refusals.
  config_.maxPeers = admitted;
  EnetLimits limits;
  // Packets larger than the decoder would take are bounded in the transport already, by the same
  // limit.
  limits.maxPacketBytes = kClientLimits.maxPacketBytes;
  limits.maxHalfOpenPerAddress = static_cast<std::size_t>(std::max(1, config_.maxHalfOpenPerAddress));
  limits.maxHalfOpen = static_cast<std::size_t>(std::max(1, config_.maxHalfOpen));
  limits.halfOpenSeconds = config_.halfOpenTimeoutSeconds;
  auto enet =
      EnetTransport::Listen(config_.host, config_.port, static_cast<std::size_t>(admitted) + kRefusalSlots, limits);
  if (enet == nullptr) return false;
  port_ = enet->Port();
  ownTransport_ = std::move(enet);
  transport_ = ownTransport_.get();
  transport_->SetListener(this);
  engine::Log::Info(kLog, "listening on {}:{} (region {}, at most {} rooms)", config_.host, port_,
                    config_.region, config_.maxRooms);
  return true;
}

void RoomServer::Run(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_acquire)) Service(0.005);
}

ServerStats RoomServer::Stats() const {
  // Works on a copy: the message counts are kept here, the byte counts come from the transport.
  ServerStats stats = stats_;
  if (transport_ != nullptr) {
    stats.bytesIn = transport_->BytesReceived();
    stats.bytesOut = transport_->BytesSent();
  }
  return stats;
}

void RoomServer::Service(double waitSeconds) {
  if (transport_ == nullptr) return;
  // Wait no longer than the next stream relay is due.
  const double wait = std::clamp(std::min(waitSeconds, NextStreamDeadline() - Now()), 0.0, 1.0);
  const int handled = transport_->Service(wait, kMaxEventsPerTurn);
  FlushDueStreams();
  // Comes before SendRoomLists because closing a room marks its lobby for a new list, which can
  // then go out in this same turn.
  ExpireEmptyRooms();
  SendRoomLists();
  transport_->Flush();
  // A short pause between busy turns lets packets gather, so the per-peer walk is paid per batch rather
  // than per packet.
  if (handled > 0 && config_.turnPauseSeconds > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(config_.turnPauseSeconds));
}

void RoomServer::OnConnect(PeerId link) {
  auto state = std::make_unique<PeerState>();
  state->link = link;
  state->id = nextPeerId_++;
  state->windowStart = Now();
  transport_->SetPeerTimeout(link, config_.peerTimeoutSeconds);
  PeerState& peer = *state;
  // The map owns each PeerState through a pointer, so `peer` stays valid after the move, and so do
  // the pointers that room members keep to it.
  peers_.emplace(link, std::move(state));
  // The newcomer is already counted. With maxPeers 100, the 100th peer stays and the 101st is told
  // the server is full.
  if (static_cast<int>(peers_.size()) > config_.maxPeers) Refuse(peer, "the server is full");
}

void RoomServer::OnDisconnect(PeerId link) {
  auto found = peers_.find(link);
  if (found == peers_.end()) return;
  PeerState& peer = *found->second;
  // A refused peer was logged by Refuse already, and one that never finished the handshake is not
  // logged here.
  if (peer.welcomed && !peer.closing) {
    if (peer.room != nullptr)
      engine::Log::Info(kLog, "peer {} ({}) disconnected, leaving room \"{}\"", peer.id, peer.nickname,
                        EscapeForLog(peer.room->name));
    else engine::Log::Info(kLog, "peer {} ({}) disconnected", peer.id, peer.nickname);
  }
  // Has to come before the erase below, since the room's member record points at this PeerState. A
  // peer that was refused has left its room by now.
  if (peer.room != nullptr) LeaveRoom(peer, false, false);
  // Nobody comes back through a closed connection: the empty rooms it made go with it.
  const std::uint32_t id = peer.id;
  CloseRooms([id](const Room& room) { return room.creatorPeer == id && room.members.empty(); });
  peers_.erase(found);
}

void RoomServer::OnPeerReceived(PeerId link, Channel channel, std::string_view bytes) {
  auto found = peers_.find(link);
  if (found != peers_.end()) OnReceive(*found->second, bytes, static_cast<std::uint8_t>(channel));
}

void RoomServer::OnReceive(PeerState& peer, std::string_view bytes, std::uint8_t channel) {
  // A refused peer stays in peers_ until the transport reports the disconnect; what it still sends
  // is dropped.
  if (peer.closing) return;
  ++stats_.messagesIn;
  const double now = Now();
  // A window opens with the first message that comes a second or more after the last window began.
  // With a limit of N, the N messages after that pass and the next one in the same window ends the
  // connection. Messages are counted before decoding, so pings and malformed ones count as well.
  if (now - peer.windowStart >= 1.0) {
    peer.windowStart = now;
    peer.windowMessages = 0;
  }
  if (++peer.windowMessages > config_.maxMessagesPerSecond) {
    Refuse(peer, "too many messages per second");
    return;
  }
  Handle(peer, bytes, channel);
}

void RoomServer::Handle(PeerState& peer, std::string_view bytes, std::uint8_t channel) {
  DecodedClient decoded;
  try {
    decoded = DecodeClientMessage(bytes);
  } catch (const DecodeError& e) {
    Refuse(peer, std::string("malformed message: ") + e.what());
    return;
  }
  const auto& message = decoded.message;
  const bool isStream = std::holds_alternative<StreamMsg>(message);
  // Both directions are checked: a stream has to come on the stream channel, and nothing else may.
  // State changes therefore cannot arrive on the channel meant for streams.
  if (isStream != (channel == kStreamChannel)) {
    Refuse(peer, "message on the wrong channel");
    return;
  }
  if (!peer.welcomed && !std::holds_alternative<HelloMsg>(message)) {
    Refuse(peer, "a message before the handshake");
    return;
  }
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, HelloMsg>) {
          OnHello(peer, m);
        } else if constexpr (std::is_same_v<M, PingMsg>) {
          Send(peer, PongMsg{m.clientTime});
        } else if constexpr (std::is_same_v<M, JoinLobbyMsg>) {
          peer.inLobby = m.join;
          // Marking the lobby is how a newcomer gets its first list; the other peers in that lobby
          // receive it again with it.
          if (m.join) MarkLobbyDirty(peer.gameVersion);
        } else if constexpr (std::is_same_v<M, CreateRoomMsg>) {
          OnCreateRoom(peer, m);
        } else if constexpr (std::is_same_v<M, JoinRoomMsg>) {
          OnJoinRoom(peer, m);
        } else if constexpr (std::is_same_v<M, JoinRandomMsg>) {
          OnJoinRandom(peer, m);
        } else if constexpr (std::is_same_v<M, LeaveRoomMsg>) {
          if (peer.room != nullptr) LeaveRoom(peer, m.becomeInactive, true);
          // Sent even if the peer was in no room, so each request to leave gets its answer.
          Send(peer, LeftMsg{});
        } else if constexpr (std::is_same_v<M, SetRoomPropsMsg>) {
          OnSetRoomProps(peer, m, bytes.size());
        } else if constexpr (std::is_same_v<M, SetPlayerPropsMsg>) {
          OnSetPlayerProps(peer, m, bytes.size());
        } else if constexpr (std::is_same_v<M, SetNicknameMsg>) {
          OnSetNickname(peer, m);
        } else if constexpr (std::is_same_v<M, SetRoomFlagsMsg>) {
          OnSetRoomFlags(peer, m);
        } else if constexpr (std::is_same_v<M, SetMasterMsg>) {
          OnSetMaster(peer, m);
        } else if constexpr (std::is_same_v<M, InstantiateMsg>) {
          OnInstantiate(peer, m, bytes.size());
        } else if constexpr (std::is_same_v<M, DestroyMsg>) {
          OnDestroy(peer, m);
        } else if constexpr (std::is_same_v<M, CallMsg>) {
          OnCall(peer, m, bytes.size());
        } else if constexpr (std::is_same_v<M, StreamMsg>) {
          OnStream(peer, m, bytes.size());
        } else if constexpr (std::is_same_v<M, LoadSceneMsg>) {
          OnLoadScene(peer, m);
        }
      },
      message);
}

template <typename M>
void RoomServer::Send(PeerState& peer, const M& message, bool reliable) {
  SendBytes(peer, Encode(ServerMessage{message}, Now()), reliable);
}

void RoomServer::SendBytes(PeerState& peer, std::string_view bytes, bool reliable) {
  // Counts only what the transport accepted.
  if (transport_->Send(peer.link, reliable ? Channel::Reliable : Channel::Unreliable, bytes)) ++stats_.messagesOut;
}

// One packet for the whole room, encoded once (and copied once where the transport allows).
template <typename M>
void RoomServer::Broadcast(Room& room, const M& message, std::int32_t except) {
  const std::string bytes = Encode(ServerMessage{message}, Now());
  std::vector<PeerId> recipients;
  recipients.reserve(room.members.size());
  for (auto& [actor, member] : room.members) {
    // Actor numbers start at 1, so `except` 0 leaves nobody out.
    if (actor == except || member.peer->closing) continue;
    recipients.push_back(member.peer->link);
  }
  stats_.messagesOut += transport_->SendToMany(recipients.data(), recipients.size(), Channel::Reliable, bytes);
}

// The refusal is queued before the disconnect, and AfterQueued lets it go out first. LeaveRoom may
// close the room when this was its last player, so a handler must not use its Room reference after
// calling this; that is why handlers return straight away. Setting closing makes a second refusal
// do nothing.
void RoomServer::Refuse(PeerState& peer, const std::string& reason) {
  if (peer.closing) return;
  engine::Log::Warning(kLog, "refusing peer {} ({}): {}", peer.id, peer.nickname, reason);
  ++stats_.peersRefused;
  Send(peer, RefusedMsg{reason});
  if (peer.room != nullptr) LeaveRoom(peer, false, false);
  peer.closing = true;
  transport_->Disconnect(peer.link, DisconnectMode::AfterQueued);
}

// Not logged: the peer is told, and a peer that asks for the impossible in a loop must not fill the log.
void RoomServer::Fail(PeerState& peer, Operation operation, ErrorCode code, std::string message) {
  Send(peer, OpFailedMsg{static_cast<std::int32_t>(operation), static_cast<std::int32_t>(code), std::move(message)});
}

void RoomServer::OnHello(PeerState& peer, const HelloMsg& message) {
  if (peer.welcomed) {
    Refuse(peer, "a second handshake");
    return;
  }
  peer.welcomed = true;
  peer.gameVersion = message.gameVersion;
  // Cleaned once here; log lines and member records then use the stored nickname.
  peer.nickname = CleanNickname(message.nickname);
  engine::Log::Info(kLog, "peer {} ({}) connected with game version \"{}\"", peer.id, peer.nickname,
                    EscapeForLog(peer.gameVersion));
  Send(peer, WelcomeMsg{config_.region});
}

// A name is unique only within one game version, so two versions can each have a room called
// "arena".
Room* RoomServer::FindRoom(const std::string& gameVersion, const std::string& name) {
  for (auto& room : rooms_)
    if (room->name == name && room->gameVersion == gameVersion) return room.get();
  return nullptr;
}

void RoomServer::OnCreateRoom(PeerState& peer, const CreateRoomMsg& message) {
  if (peer.room != nullptr) return Fail(peer, Operation::Create, ErrorCode::InvalidRequest, "Already in a room");
  // Refused with an answer and not a disconnect, as are the other checks here: the client may
  // correct the request and try again.
  if (message.maxPlayers < 1 || message.maxPlayers > std::min(255, config_.maxPlayersPerRoom))
    return Fail(peer, Operation::Create, ErrorCode::InvalidRequest, "Seat count out of range");
  std::string name = message.name;
  if (name.empty()) {
    // Tries numbers until one is free, since a player may have picked such a name by hand. With
    // "room-7" taken, the next try is "room-8".
    do name = "room-" + std::to_string(nextRoomNumber_++);
    while (FindRoom(peer.gameVersion, name) != nullptr);
  } else if (FindRoom(peer.gameVersion, name) != nullptr) {
    return Fail(peer, Operation::Create, ErrorCode::NameTaken, "A room with that name exists already");
  }
  auto room = std::make_unique<Room>();
  room->gameVersion = peer.gameVersion;
  room->name = std::move(name);
  room->maxPlayers = message.maxPlayers;
  room->open = message.open;
  room->visible = message.visible;
  const double maxTtlMs = config_.maxEmptyRoomTtlSeconds * 1000.0;
  // The wish is bounded by the server's own limit before the cast, so the product of a long
  // setting or a negative wish cannot end up in the room.
  room->emptyRoomTtlMs = static_cast<std::int32_t>(std::clamp<double>(message.emptyRoomTtlMs, 0.0, maxTtlMs));
  room->cleanupCacheOnLeave = message.cleanupCacheOnLeave;
  room->creatorPeer = peer.id;
  ApplyChanges(room->properties, message.properties);
  // Measured after the changes are applied, so null values, which set nothing, are not counted.
  // Later updates start from this figure.
  room->propertiesBytes = PropertiesBytes(room->properties);
  room->lobbyKeys = message.lobbyKeys;
  // The room has no members yet, so JoinedBytes counts every seat as free, the creator's included.
  if (room->propertiesBytes > config_.maxRoomPropertiesBytes || JoinedBytes(*room) > kClientLimits.maxPacketBytes)
    return Fail(peer, Operation::Create, ErrorCode::InvalidRequest,
                "The room's properties are larger than a room may hold");
  // Comes after the checks of the request itself, because it may close one of the peer's older
  // rooms, and a request that fails those checks must not cost it that room.
  if (!MakeRoomForCreator(peer))
    return Fail(peer, Operation::Create, ErrorCode::NotAllowed, "Too many rooms of this connection are in use");
  if (static_cast<int>(rooms_.size()) >= config_.maxRooms)
    return Fail(peer, Operation::Create, ErrorCode::ServerFull, "The server holds its most rooms");
  Room& created = *room;
  rooms_.push_back(std::move(room));
  Enter(peer, created, true);
}

// Returns true if the peer may have one more room, closing an empty one of its own when it is at
// the limit. With a limit of 2, two rooms in use give false; one in use and one empty give true
// and the empty one is gone.
bool RoomServer::MakeRoomForCreator(PeerState& peer) {
  const auto own = [&](const std::unique_ptr<Room>& room) { return room->creatorPeer == peer.id; };
  if (std::count_if(rooms_.begin(), rooms_.end(), own) < config_.maxRoomsPerPeer) return true;
  // Its oldest room that nobody is in makes way; rooms in use are never taken from their players.
  for (auto& room : rooms_) {
    if (!own(room) || !room->members.empty()) continue;
    const Room* oldest = room.get();
    // New rooms are added at the back and removals keep the order, so the first match is the
    // oldest. The erase invalidates the loop's iterators, hence the return right after it.
    CloseRooms([oldest](const Room& r) { return &r == oldest; });
    return true;
  }
  return false;
}

// The test passed in may only pick rooms without members, as all callers here do. A seated peer
// keeps a plain pointer to its room, and nothing in here clears it.
void RoomServer::CloseRooms(const std::function<bool(const Room&)>& which) {
  std::erase_if(rooms_, [&](const std::unique_ptr<Room>& room) {
    if (!which(*room)) return false;
    engine::Log::Info(kLog, "room \"{}\" closed", EscapeForLog(room->name));
    MarkLobbyDirty(room->gameVersion);
    return true;
  });
}

void RoomServer::OnJoinRoom(PeerState& peer, const JoinRoomMsg& message) {
  if (peer.room != nullptr) return Fail(peer, Operation::Join, ErrorCode::InvalidRequest, "Already in a room");
  Room* room = FindRoom(peer.gameVersion, message.name);
  if (room == nullptr) return Fail(peer, Operation::Join, ErrorCode::RoomNotFound, "Room not found");
  if (!room->open) return Fail(peer, Operation::Join, ErrorCode::RoomClosed, "Room closed");
  if (static_cast<int>(room->members.size()) >= room->maxPlayers)
    return Fail(peer, Operation::Join, ErrorCode::RoomFull, "Room full");
  Enter(peer, *room);
}

void RoomServer::OnJoinRandom(PeerState& peer, const JoinRandomMsg& message) {
  if (peer.room != nullptr) return Fail(peer, Operation::JoinRandom, ErrorCode::InvalidRequest, "Already in a room");
  // The oldest matching room wins. A room that stands empty but has not expired can match as well.
  // A maxPlayers of 0 accepts any seat count, and with no expected properties the first open,
  // visible room with a free seat is taken.
  for (auto& room : rooms_) {
    if (room->gameVersion != peer.gameVersion || !room->open || !room->visible) continue;
    if (static_cast<int>(room->members.size()) >= room->maxPlayers) continue;
    if (message.maxPlayers != 0 && room->maxPlayers != message.maxPlayers) continue;
    const bool matches = std::all_of(message.expected.begin(), message.expected.end(), [&](const auto& wanted) {
      // A property the room does not list in the lobby cannot be matched on, even if it has the
      // wanted value.
      if (!room->IsListed(wanted.first)) return false;
      auto found = room->properties.find(wanted.first);
      return found != room->properties.end() && SameValue(found->second, wanted.second);
    });
    if (matches) return Enter(peer, *room);
  }
  Fail(peer, Operation::JoinRandom, ErrorCode::NoMatchFound, "No match found");
}

void RoomServer::Enter(PeerState& peer, Room& room, bool created) {
  peer.room = &room;
  // Numbers only go up and are not handed out again in the same room, so a number, and the view
  // ids that follow from it, always means the same player.
  peer.actor = room.nextActor++;
  peer.inLobby = false;
  RoomMember& member = room.members[peer.actor];
  member.peer = &peer;
  member.nickname = peer.nickname;
  // A room that emptied has master 0, so the first to come back becomes its master.
  if (room.master == 0 || room.members.find(room.master) == room.members.end()) room.master = peer.actor;
  engine::Log::Info(kLog, "peer {} ({}) {} room \"{}\" as actor {}", peer.id, peer.nickname,
                    created ? fmt::format("created a {}-seat", room.maxPlayers) : std::string("joined"),
                    EscapeForLog(room.name), peer.actor);

  JoinedMsg joined{room.name, peer.actor, room.maxPlayers, room.open, room.visible, room.master, room.scene,
                   room.properties, room.lobbyKeys, {}};
  // The newcomer is in members already, so it finds its own record in the list.
  for (const auto& [actor, other] : room.members) joined.players.push_back(RecordOf(actor, other));
  Send(peer, joined);
  // Objects first, in the order they were made, then the buffered calls that may target them.
  std::vector<const RoomObject*> objects;
  for (const auto& [viewId, object] : room.objects) objects.push_back(&object);
  // The map is sorted by view id, which goes by actor: an object actor 1 made last would come
  // before one actor 2 made first. The order number restores the sequence of creation.
  std::sort(objects.begin(), objects.end(), [](auto* a, auto* b) { return a->order < b->order; });
  for (const auto* object : objects) Send(peer, InstantiatedMsg{object->record});
  for (const auto& call : room.bufferedCalls) Send(peer, call);
  Broadcast(room, PlayerEnteredMsg{RecordOf(peer.actor, member)}, peer.actor);
  MarkLobbyDirty(room.gameVersion);
}

// Takes the peer out of its room, hands the master role on and removes what the player leaves
// behind. The room may be freed at the end, so callers must not touch it afterwards.
void RoomServer::LeaveRoom(PeerState& peer, bool inactive, bool log) {
  Room& room = *peer.room;
  const std::int32_t actor = peer.actor;
  // Done first, so the broadcasts below skip the leaver and the next master is chosen from those
  // who stay.
  room.members.erase(actor);
  peer.room = nullptr;
  peer.actor = 0;
  if (log)
    engine::Log::Info(kLog, "peer {} ({}) left room \"{}\" (actor {})", peer.id, peer.nickname, EscapeForLog(room.name),
                      actor);
  // The lowest actor number takes over from a leaving master. "Player left" carries the new master and goes
  // first, so the game's handler already finds one; "master switched" follows once the leaver's objects
  // are gone and its room objects are the new master's.
  const bool masterLeft = room.master == actor;
  // Members are sorted by actor number: when master 1 leaves a room of 1, 2 and 5, the role goes
  // to 2.
  if (masterLeft) room.master = room.members.empty() ? 0 : room.members.begin()->first;
  Broadcast(room, PlayerLeftMsg{actor, inactive, room.master});
  std::erase_if(room.pendingStreams, [actor](const PendingStream& s) { return s.sender == actor; });
  if (room.cleanupCacheOnLeave) {
    // The ids are collected first because DestroyObject erases from the map being walked. Room
    // objects have owner 0 and stay.
    std::vector<std::int32_t> owned;
    for (const auto& [viewId, object] : room.objects)
      if (object.record.owner == actor) owned.push_back(viewId);
    for (auto viewId : owned) DestroyObject(room, viewId);
    std::erase_if(room.bufferedCalls, [actor](const CallRelayMsg& call) { return call.sender == actor; });
    RecountBuffered(room);
  }
  if (masterLeft && room.master != 0) Broadcast(room, MasterChangedMsg{room.master});
  if (room.members.empty()) room.emptySince = Now();
  // Has to come before ExpireEmptyRooms, which closes an empty room at once when its time to live
  // is 0; `room` would then be gone.
  MarkLobbyDirty(room.gameVersion);
  ExpireEmptyRooms();
}

void RoomServer::ExpireEmptyRooms() {
  const double now = Now();
  CloseRooms([now](const Room& room) {
    // A room emptied at 100.0 s with a time to live of 5000 ms closes from 105.0 s on.
    return room.members.empty() && now >= room.emptySince + room.emptyRoomTtlMs / 1000.0;
  });
}

// Cleaned as at the handshake, so what the room shows is bounded whichever way the name came in.
void RoomServer::OnSetNickname(PeerState& peer, const SetNicknameMsg& message) {
  std::string nickname = CleanNickname(message.nickname);
  // An unchanged name is not broadcast, so sending the same name again causes no traffic in the
  // room.
  if (nickname == peer.nickname) return;
  peer.nickname = std::move(nickname);
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  room.members[peer.actor].nickname = peer.nickname;
  Broadcast(room, PlayerNicknameMsg{peer.actor, peer.nickname});
}

void RoomServer::OnSetRoomProps(PeerState& peer, const SetRoomPropsMsg& message, std::size_t size) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  // The size of the one message is bounded here; the size the room reaches through many updates is
  // bounded below, where the client only gets a failure and keeps its connection.
  if (size > config_.maxPropertyBytes) return Refuse(peer, "property update too large");
  if (room.master != peer.actor) return Refuse(peer, "room properties are written by the master client only");
  const GrownProperties grown = AfterChanges(room.properties, room.propertiesBytes, message.changes);
  if (grown.bytes > config_.maxRoomPropertiesBytes || grown.keys > kClientLimits.maxMap ||
      JoinedBytes(room) - room.propertiesBytes + grown.bytes > kClientLimits.maxPacketBytes)
    return Fail(peer, Operation::Other, ErrorCode::NotAllowed,
                "Room properties not changed: the room would hold more properties than a joining player can read");
  ApplyChanges(room.properties, message.changes);
  // Keeps the running size in step with the properties without encoding all of them again.
  room.propertiesBytes = grown.bytes;
  Broadcast(room, RoomPropsMsg{peer.actor, message.changes});
  // Only a listed key changes what the lobby shows; other updates cause no new room list.
  for (const auto& [key, value] : message.changes)
    if (room.IsListed(key)) MarkLobbyDirty(room.gameVersion);
}

void RoomServer::OnSetPlayerProps(PeerState& peer, const SetPlayerPropsMsg& message, std::size_t size) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (size > config_.maxPropertyBytes) return Refuse(peer, "property update too large");
  // A player may write its own properties, and the master may write anyone's.
  if (message.actor != peer.actor && room.master != peer.actor)
    return Refuse(peer, "another player's properties are written by the master client only");
  auto target = room.members.find(message.actor);
  if (target == room.members.end()) return;  // the player left while the update travelled
  RoomMember& member = target->second;
  // The same test as for room properties, because a joiner reads every player's properties in the
  // same Joined message as the room's.
  const GrownProperties grown = AfterChanges(member.properties, member.propertiesBytes, message.changes);
  if (grown.bytes > config_.maxPlayerPropertiesBytes || grown.keys > kClientLimits.maxMap ||
      JoinedBytes(room) - member.propertiesBytes + grown.bytes > kClientLimits.maxPacketBytes)
    return Fail(peer, Operation::Other, ErrorCode::NotAllowed,
                "Player properties not changed: the player would hold more properties than a joining player can read");
  ApplyChanges(member.properties, message.changes);
  member.propertiesBytes = grown.bytes;
  Broadcast(room, PlayerPropsMsg{peer.actor, message.actor, message.changes});
}

void RoomServer::OnSetRoomFlags(PeerState& peer, const SetRoomFlagsMsg& message) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (room.master != peer.actor) return Refuse(peer, "room flags are set by the master client only");
  room.open = message.open;
  room.visible = message.visible;
  Broadcast(room, RoomFlagsMsg{room.open, room.visible});
  // Rooms that are closed or hidden are not listed, so either flag can add the room to the lobby
  // or take it out.
  MarkLobbyDirty(room.gameVersion);
}

void RoomServer::OnSetMaster(PeerState& peer, const SetMasterMsg& message) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  // Asking for the master there is changes nothing, also from a client whose own hand-over to that player
  // is still on its way back.
  if (message.actor == room.master) return;
  if (room.master != peer.actor) return Refuse(peer, "the master client is handed over by the master only");
  // The chosen player may have left while the request travelled. Accepting it would leave the room
  // with a master who is not there.
  if (room.members.find(message.actor) == room.members.end()) return;
  room.master = message.actor;
  Broadcast(room, MasterChangedMsg{room.master});
}

// Tells whether an actor may speak for a view. The owner controls its object, and the master
// controls room objects, whose owner is 0. A view without an object record counts only if it is a
// scene view, and then it belongs to the master.
bool RoomServer::ControlsObject(const Room& room, std::int32_t actor, std::int32_t viewId) const {
  auto found = room.objects.find(viewId);
  if (found == room.objects.end()) return SceneViewIds::IsSceneView(viewId) && room.master == actor;
  const std::int32_t owner = found->second.record.owner;
  return owner == actor || (owner == 0 && room.master == actor);
}

void RoomServer::OnInstantiate(PeerState& peer, const InstantiateMsg& message, std::size_t size) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (size > config_.maxInstantiateBytes) return Refuse(peer, "object spawn data too large");
  ObjectRecord record = message.object;
  const bool roomOwned = record.owner == 0;
  if (roomOwned && room.master != peer.actor) return Refuse(peer, "room objects are created by the master client only");
  if (!roomOwned && record.owner != peer.actor) return Refuse(peer, "an object created for another player");
  // Each actor has a block of view ids of its own: actor 3 may use 3 * kViewIdsPerActor up to, but
  // not including, 4 * kViewIdsPerActor. The 64-bit product cannot overflow for a high actor
  // number. Room objects take their ids from the block of the master who creates them.
  const std::int64_t first = static_cast<std::int64_t>(peer.actor) * kViewIdsPerActor;
  if (record.viewId < first || record.viewId >= first + kViewIdsPerActor)
    return Refuse(peer, "a view id outside the sender's block");
  if (room.objects.count(record.viewId) != 0) return Refuse(peer, "a view id that is in use");
  if (room.objects.size() >= config_.maxObjectsPerRoom) return Refuse(peer, "too many objects in the room");
  // Set from the connection, whatever the message said.
  record.creator = peer.actor;
  RoomObject& object = room.objects[record.viewId];
  object.record = record;
  object.order = room.nextObjectOrder++;
  Broadcast(room, InstantiatedMsg{record}, peer.actor);
}

// Calls buffered for the object go with it, or a later joiner would be sent calls for an object it
// never received. The caller has checked that the destroyer is allowed to do this.
void RoomServer::DestroyObject(Room& room, std::int32_t viewId) {
  room.objects.erase(viewId);
  std::erase_if(room.bufferedCalls, [viewId](const CallRelayMsg& call) { return call.viewId == viewId; });
  RecountBuffered(room);
  Broadcast(room, DestroyedMsg{viewId});
}

void RoomServer::OnDestroy(PeerState& peer, const DestroyMsg& message) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (room.objects.count(message.viewId) == 0) return;  // already gone: two clients raced to destroy it
  // The master may destroy any object in the room, which also covers those whose owner left while
  // cleanup was turned off.
  if (!ControlsObject(room, peer.actor, message.viewId) && room.master != peer.actor)
    return Refuse(peer, "an object destroyed by a client that does not own it");
  DestroyObject(room, message.viewId);
}

void RoomServer::OnCall(PeerState& peer, const CallMsg& message, std::size_t size) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (size > config_.maxCallBytes) return Refuse(peer, "remote call too large");
  // Tested before the cast, so the enum only holds values up to its last known target.
  if (message.target < 0 || message.target > static_cast<int>(CallTarget::AllBufferedViaServer))
    return Refuse(peer, "unknown call target");
  if (message.viewId < SceneViewIds::First) return Refuse(peer, "a remote call for a view id that no view has");
  // A call can cross with the destruction of its object, so this is dropped quietly and not
  // treated as a broken rule.
  if (!SceneViewIds::IsSceneView(message.viewId) && room.objects.count(message.viewId) == 0) return;  // object gone
  const auto target = static_cast<CallTarget>(message.target);
  const CallRelayMsg relay{peer.actor, Now(), message.viewId, message.method, message.args};
  const bool viaServer = target == CallTarget::AllViaServer || target == CallTarget::AllBufferedViaServer;
  // For the via-server targets the sender gets its own call back too, so it sees it in the same
  // sequence as everyone else. For the other targets the sender is left out.
  Broadcast(room, relay, viaServer ? 0 : peer.actor);
  const bool buffered = target == CallTarget::AllBuffered || target == CallTarget::OthersBuffered ||
                        target == CallTarget::AllBufferedViaServer;
  if (!buffered) return;
  const std::size_t callSize = BufferedSize(relay);
  // The call has been relayed by now, so players in the room miss nothing when the buffer is full;
  // only later joiners will not receive it. The warning is given once per room.
  if (room.bufferedCalls.size() >= config_.maxBufferedCalls || room.bufferedBytes + callSize > config_.maxBufferedBytes) {
    if (!room.bufferFullWarned)
      engine::Log::Warning(kLog, "room \"{}\" holds {} buffered calls; later calls are relayed only",
                           EscapeForLog(room.name), room.bufferedCalls.size());
    room.bufferFullWarned = true;
    return;
  }
  room.bufferedCalls.push_back(relay);
  room.bufferedBytes += callSize;
}

void RoomServer::OnStream(PeerState& peer, const StreamMsg& message, std::size_t size) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (size > config_.maxStreamBytes) return Refuse(peer, "stream packet too large");
  std::vector<RawStreamEntry> entries;
  try {
    // Splits the whole batch before any entry is queued, so a malformed batch leaves nothing
    // behind in the room.
    entries = SplitStreamBatch(message.entries);
  } catch (const DecodeError& e) {
    return Refuse(peer, std::string("malformed stream: ") + e.what());
  }
  for (const auto& entry : entries) {
    if (entry.viewId < SceneViewIds::First) return Refuse(peer, "a stream for a view id that no view has");
    const bool known = SceneViewIds::IsSceneView(entry.viewId) || room.objects.count(entry.viewId) != 0;
    if (!known) continue;  // destroyed while the stream was on its way
    // Entries queued earlier from this batch do not survive the refusal, because LeaveRoom removes
    // the sender's pending streams.
    if (!ControlsObject(room, peer.actor, entry.viewId)) return Refuse(peer, "a stream for an object it does not own");
    // The first entry after a relay starts the clock for the batch; later ones join it and do not
    // push its deadline back.
    if (room.pendingStreams.empty()) {
      room.streamsSince = Now();
      room.streamTurns = 0;
    }
    PendingStream pending{peer.actor, {}};
    AppendStreamEntry(pending.entry, entry.viewId, entry.values);
    room.pendingStreams.push_back(std::move(pending));
  }
}

double RoomServer::NextStreamDeadline() const {
  // Stands for no deadline: far enough away that Service's own wait decides.
  double next = 1e300;
  for (const auto& room : rooms_)
    if (!room->pendingStreams.empty()) next = std::min(next, room->streamsSince + config_.streamBatchSeconds);
  return next;
}

void RoomServer::FlushDueStreams() {
  constexpr int kMaxTurnsPending = 8;
  const double now = Now();
  for (auto& room : rooms_) {
    if (room->pendingStreams.empty()) continue;
    // The turn count rises only while the batch is not yet due by time. If the clock stands still,
    // the eighth turn sends it.
    if (now - room->streamsSince >= config_.streamBatchSeconds || ++room->streamTurns >= kMaxTurnsPending)
      FlushStreams(*room);
  }
}

// Each player gets one packet with every other player's entries since the last relay.
void RoomServer::FlushStreams(Room& room) {
  for (auto& [actor, member] : room.members) {
    if (member.peer->closing) continue;
    std::string batch;
    for (const auto& pending : room.pendingStreams) {
      if (pending.sender == actor) continue;
      // An entry is not split over two packets. With 16000 bytes gathered and 500 more to come,
      // 16500 would pass the 16384 limit, so the 16000 go out first and the entry starts the next
      // packet.
      if (batch.size() + pending.entry.size() > kMaxRelayBatchBytes) {
        Send(*member.peer, StreamRelayMsg{std::move(batch)}, false);
        // A moved-from string has no certain content, so it is emptied before it is filled again.
        batch.clear();
      }
      batch += pending.entry;
    }
    if (!batch.empty()) Send(*member.peer, StreamRelayMsg{std::move(batch)}, false);
  }
  room.pendingStreams.clear();
}

void RoomServer::OnLoadScene(PeerState& peer, const LoadSceneMsg& message) {
  if (peer.room == nullptr) return;
  Room& room = *peer.room;
  if (room.master != peer.actor) return Refuse(peer, "scenes are loaded by the master client only");
  // A joiner learns the scene from its Joined message, so a new name has to fit there in place of
  // the old one.
  if (JoinedBytes(room) - room.scene.size() + message.scene.size() > kClientLimits.maxPacketBytes)
    return Fail(peer, Operation::Other, ErrorCode::NotAllowed, "Scene not loaded: its name does not fit the room");
  room.scene = message.scene;
  // Scene views of the old scene are gone; their calls must not reach the new scene's views.
  std::erase_if(room.bufferedCalls, [](const CallRelayMsg& call) { return SceneViewIds::IsSceneView(call.viewId); });
  RecountBuffered(room);
  Broadcast(room, SceneLoadMsg{message.scene}, peer.actor);
}

// The list must fit one packet that clients decode. When it does not, the rooms with the smallest records
// are kept, so rooms that list a lot about themselves cannot push everybody else out of the lobby; the
// rooms kept stay in creation order.
void RoomServer::FitRoomList(RoomListMsg& list) const {
  constexpr std::size_t kHeaderSlack = 8;  // the rooms array's header grows with its count
  // Size of a list with no rooms plus the slack. A single record's size is then the difference: if
  // the bare list takes 10 bytes, this is 18, and a one-room list of 60 bytes gives 60 - 18 + 8 =
  // 50.
  const std::size_t empty = Encode(ServerMessage{RoomListMsg{}}, 0).size() + kHeaderSlack;
  std::vector<std::size_t> sizes;
  std::size_t total = empty;
  for (const auto& record : list.rooms) {
    sizes.push_back(Encode(ServerMessage{RoomListMsg{{record}}}, 0).size() - empty + kHeaderSlack);
    total += sizes.back();
  }
  // The usual case: everything fits and the list stays as it is.
  if (total <= kClientLimits.maxPacketBytes && list.rooms.size() <= kMaxRoomsListed) return;
  std::vector<std::size_t> order(list.rooms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Among records of equal size the stable sort keeps the older room first, so that one is
  // preferred.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] < sizes[b]; });
  std::vector<bool> keep(list.rooms.size(), false);
  total = empty;
  std::size_t kept = 0;
  for (std::size_t i : order) {
    // Sizes only grow from here, so once one record does not fit, none after it would.
    if (kept == kMaxRoomsListed || total + sizes[i] > kClientLimits.maxPacketBytes) break;
    total += sizes[i];
    keep[i] = true;
    ++kept;
  }
  std::vector<RoomRecord> fitting;
  for (std::size_t i = 0; i < list.rooms.size(); ++i)
    if (keep[i]) fitting.push_back(std::move(list.rooms[i]));
  list.rooms = std::move(fitting);
}

void RoomServer::MarkLobbyDirty(const std::string& gameVersion) {
  // Each version is noted once, however many changes happen before the next list.
  if (std::find(dirtyLobbies_.begin(), dirtyLobbies_.end(), gameVersion) == dirtyLobbies_.end())
    dirtyLobbies_.push_back(gameVersion);
}

void RoomServer::SendRoomLists() {
  // Changes gather until the period is over. With a period of 1 second, a change 0.3 s after the
  // last lists waits another 0.7 s, and the marked versions stay marked until then.
  if (dirtyLobbies_.empty() || Now() - lastRoomList_ < config_.roomListPeriodSeconds) return;
  lastRoomList_ = Now();
  for (const auto& version : dirtyLobbies_) {
    RoomListMsg list;
    for (const auto& room : rooms_) {
      // Only rooms a player can join from the list: a closed or hidden room (a match under way, a solo
      // match against bots) drops out of the next list.
      if (room->gameVersion != version || !room->visible || !room->open || room->members.empty()) continue;
      list.rooms.push_back({room->name, static_cast<std::int32_t>(room->members.size()), room->maxPlayers,
                            room->open, Listed(*room)});
    }
    FitRoomList(list);
    std::string bytes;
    for (auto& [enet, peer] : peers_) {
      // A peer keeps inLobby only until it enters a room, and LeaveRoom does not set it again, so
      // a client has to ask for the lobby anew after a match.
      if (!peer->inLobby || peer->room != nullptr || peer->closing || peer->gameVersion != version) continue;
      // Encoded for the first peer that needs it and reused for the rest; a version with nobody in
      // its lobby costs no encoding here.
      if (bytes.empty()) bytes = Encode(ServerMessage{list}, Now());
      SendBytes(*peer, bytes, true);
    }
  }
  dirtyLobbies_.clear();
}

}  // namespace net
