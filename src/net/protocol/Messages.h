#pragma once
// Every message between the room client and the room server. A message is a MessagePack array
// [type, version, server time, fields...]; each type carries its own version, and a decoder refuses a type
// or version it does not know. The server fills the time with its clock on everything it sends (for a
// relayed call that is the relay time; the call's first arrival travels as sentTime).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/protocol/Wire.h"
#include "platform/RoomService.h"

namespace net {

enum class MessageType : std::uint8_t {
  // client to server
  Hello = 1, Ping, JoinLobby, CreateRoom, JoinRoom, JoinRandom, LeaveRoom, SetRoomProps, SetPlayerProps,
  SetNickname, SetRoomFlags, SetMaster, Instantiate, Destroy, Call, Stream, LoadScene,
  // server to client
  Welcome = 64, Refused, Pong, RoomList, OpFailed, Joined, Left, PlayerEntered, PlayerLeft, RoomProps,
  PlayerProps, RoomFlags, MasterChanged, Instantiated, Destroyed, CallRelay, StreamRelay, SceneLoad,
  PlayerNickname, Redirect,
};

// ENet channels: everything whose order matters goes reliable and ordered on channel 0; the state streams
// go unreliable and sequenced on channel 1.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// Which request an OpFailed answers.
enum class Operation : std::int32_t { Create = 1, Join = 2, JoinRandom = 3, Other = 4 };

#define BB_FIELDS(...) \
  template <typename V> \
  void Visit(V& v) { v(__VA_ARGS__); }

struct PlayerRecord {
  std::int32_t actor = 0;
  std::string nickname;
  Properties properties;
  BB_FIELDS(actor, nickname, properties)
};

struct RoomRecord {
  std::string name;
  std::int32_t players = 0;
  std::int32_t maxPlayers = 0;
  bool open = true;
  Properties properties;
  BB_FIELDS(name, players, maxPlayers, open, properties)
};

struct ObjectRecord {
  std::int32_t viewId = 0;
  std::int32_t owner = 0;
  std::int32_t creator = 0;
  std::string prefab;
  Vec3f position;
  float rotation = 0;
  std::vector<Value> spawnValues;
  BB_FIELDS(viewId, owner, creator, prefab, position, rotation, spawnValues)
};

// client to server
struct HelloMsg { static constexpr auto kType = MessageType::Hello; static constexpr int kVersion = 1;
  std::string gameVersion; std::string nickname; BB_FIELDS(gameVersion, nickname) };
struct PingMsg { static constexpr auto kType = MessageType::Ping; static constexpr int kVersion = 1;
  double clientTime = 0; BB_FIELDS(clientTime) };
struct JoinLobbyMsg { static constexpr auto kType = MessageType::JoinLobby; static constexpr int kVersion = 1;
  bool join = true; BB_FIELDS(join) };
struct CreateRoomMsg { static constexpr auto kType = MessageType::CreateRoom; static constexpr int kVersion = 1;
  std::string name; std::int32_t maxPlayers = 8; bool visible = true; bool open = true;
  std::int32_t emptyRoomTtlMs = 0; bool cleanupCacheOnLeave = true; Properties properties;
  std::vector<std::string> lobbyKeys;
  BB_FIELDS(name, maxPlayers, visible, open, emptyRoomTtlMs, cleanupCacheOnLeave, properties, lobbyKeys) };
struct JoinRoomMsg { static constexpr auto kType = MessageType::JoinRoom; static constexpr int kVersion = 1;
  std::string name; BB_FIELDS(name) };
struct JoinRandomMsg { static constexpr auto kType = MessageType::JoinRandom; static constexpr int kVersion = 1;
  Properties expected; std::int32_t maxPlayers = 0; BB_FIELDS(expected, maxPlayers) };
struct LeaveRoomMsg { static constexpr auto kType = MessageType::LeaveRoom; static constexpr int kVersion = 1;
  bool becomeInactive = false; BB_FIELDS(becomeInactive) };
struct SetRoomPropsMsg { static constexpr auto kType = MessageType::SetRoomProps; static constexpr int kVersion = 1;
  Properties changes; BB_FIELDS(changes) };
struct SetPlayerPropsMsg { static constexpr auto kType = MessageType::SetPlayerProps; static constexpr int kVersion = 1;
  std::int32_t actor = 0; Properties changes; BB_FIELDS(actor, changes) };
struct SetNicknameMsg { static constexpr auto kType = MessageType::SetNickname; static constexpr int kVersion = 1;
  std::string nickname; BB_FIELDS(nickname) };
struct SetRoomFlagsMsg { static constexpr auto kType = MessageType::SetRoomFlags; static constexpr int kVersion = 1;
  bool open = true; bool visible = true; BB_FIELDS(open, visible) };
struct SetMasterMsg { static constexpr auto kType = MessageType::SetMaster; static constexpr int kVersion = 1;
  std::int32_t actor = 0; BB_FIELDS(actor) };
struct InstantiateMsg { static constexpr auto kType = MessageType::Instantiate; static constexpr int kVersion = 1;
  ObjectRecord object; BB_FIELDS(object) };
struct DestroyMsg { static constexpr auto kType = MessageType::Destroy; static constexpr int kVersion = 1;
  std::int32_t viewId = 0; BB_FIELDS(viewId) };
struct CallMsg { static constexpr auto kType = MessageType::Call; static constexpr int kVersion = 1;
  std::int32_t viewId = 0; std::string method; std::int32_t target = 0; std::vector<Value> args;
  BB_FIELDS(viewId, method, target, args) };
// `entries` is a stream batch (StreamCodec.h): every local object's entry of one tick.
struct StreamMsg { static constexpr auto kType = MessageType::Stream; static constexpr int kVersion = 1;
  std::string entries; BB_FIELDS(entries) };
struct LoadSceneMsg { static constexpr auto kType = MessageType::LoadScene; static constexpr int kVersion = 1;
  std::string scene; BB_FIELDS(scene) };

// server to client
struct WelcomeMsg { static constexpr auto kType = MessageType::Welcome; static constexpr int kVersion = 1;
  std::string region; BB_FIELDS(region) };
struct RefusedMsg { static constexpr auto kType = MessageType::Refused; static constexpr int kVersion = 1;
  std::string reason; BB_FIELDS(reason) };
struct PongMsg { static constexpr auto kType = MessageType::Pong; static constexpr int kVersion = 1;
  double clientTime = 0; BB_FIELDS(clientTime) };
struct RoomListMsg { static constexpr auto kType = MessageType::RoomList; static constexpr int kVersion = 1;
  std::vector<RoomRecord> rooms; BB_FIELDS(rooms) };
struct OpFailedMsg { static constexpr auto kType = MessageType::OpFailed; static constexpr int kVersion = 1;
  std::int32_t operation = 0; std::int32_t code = 0; std::string message; BB_FIELDS(operation, code, message) };
// Followed, in order, by an Instantiated for every live object and a CallRelay for every buffered call.
struct JoinedMsg { static constexpr auto kType = MessageType::Joined; static constexpr int kVersion = 1;
  std::string name; std::int32_t actor = 0; std::int32_t maxPlayers = 0; bool open = true; bool visible = true;
  std::int32_t master = 0; std::string scene; Properties properties; std::vector<std::string> lobbyKeys;
  std::vector<PlayerRecord> players;
  BB_FIELDS(name, actor, maxPlayers, open, visible, master, scene, properties, lobbyKeys, players) };
struct LeftMsg { static constexpr auto kType = MessageType::Left; static constexpr int kVersion = 1;
  bool ok = true; BB_FIELDS(ok) };
struct PlayerEnteredMsg { static constexpr auto kType = MessageType::PlayerEntered; static constexpr int kVersion = 1;
  PlayerRecord player; BB_FIELDS(player) };
// `master` is the room's master once the player is gone: when the leaver was the master, the one promoted
// (a MasterChanged follows), so that "player left" already sees the new master.
struct PlayerLeftMsg { static constexpr auto kType = MessageType::PlayerLeft; static constexpr int kVersion = 2;
  std::int32_t actor = 0; bool inactive = false; std::int32_t master = 0; BB_FIELDS(actor, inactive, master) };
struct RoomPropsMsg { static constexpr auto kType = MessageType::RoomProps; static constexpr int kVersion = 1;
  std::int32_t sender = 0; Properties changes; BB_FIELDS(sender, changes) };
struct PlayerPropsMsg { static constexpr auto kType = MessageType::PlayerProps; static constexpr int kVersion = 1;
  std::int32_t sender = 0; std::int32_t actor = 0; Properties changes; BB_FIELDS(sender, actor, changes) };
struct RoomFlagsMsg { static constexpr auto kType = MessageType::RoomFlags; static constexpr int kVersion = 1;
  bool open = true; bool visible = true; BB_FIELDS(open, visible) };
struct MasterChangedMsg { static constexpr auto kType = MessageType::MasterChanged; static constexpr int kVersion = 1;
  std::int32_t actor = 0; BB_FIELDS(actor) };
struct InstantiatedMsg { static constexpr auto kType = MessageType::Instantiated; static constexpr int kVersion = 1;
  ObjectRecord object; BB_FIELDS(object) };
struct DestroyedMsg { static constexpr auto kType = MessageType::Destroyed; static constexpr int kVersion = 1;
  std::int32_t viewId = 0; BB_FIELDS(viewId) };
struct CallRelayMsg { static constexpr auto kType = MessageType::CallRelay; static constexpr int kVersion = 1;
  std::int32_t sender = 0; double sentTime = 0; std::int32_t viewId = 0; std::string method;
  std::vector<Value> args; BB_FIELDS(sender, sentTime, viewId, method, args) };
// `entries` is a stream batch of other players' objects; the envelope's time is when it was relayed.
struct StreamRelayMsg { static constexpr auto kType = MessageType::StreamRelay; static constexpr int kVersion = 1;
  std::string entries; BB_FIELDS(entries) };
struct SceneLoadMsg { static constexpr auto kType = MessageType::SceneLoad; static constexpr int kVersion = 1;
  std::string scene; BB_FIELDS(scene) };
// A player of the room changed nickname (already cleaned by the server); sent to everybody, the changer too.
struct PlayerNicknameMsg { static constexpr auto kType = MessageType::PlayerNickname; static constexpr int kVersion = 1;
  std::int32_t actor = 0; std::string nickname; BB_FIELDS(actor, nickname) };

// The answer to a join (by name, or random) whose room lives on another server of the fleet: the client
// connects there and asks for the room by name. `operation` is the request it answers (Operation).
struct RedirectMsg { static constexpr auto kType = MessageType::Redirect; static constexpr int kVersion = 1;
  std::int32_t operation = 0; std::string host; std::int32_t port = 0; std::string room;
  BB_FIELDS(operation, host, port, room) };

#undef BB_FIELDS

using ClientMessage =
    std::variant<HelloMsg, PingMsg, JoinLobbyMsg, CreateRoomMsg, JoinRoomMsg, JoinRandomMsg, LeaveRoomMsg,
                 SetRoomPropsMsg, SetPlayerPropsMsg, SetNicknameMsg, SetRoomFlagsMsg, SetMasterMsg, InstantiateMsg,
                 DestroyMsg, CallMsg, StreamMsg, LoadSceneMsg>;
using ServerMessage =
    std::variant<WelcomeMsg, RefusedMsg, PongMsg, RoomListMsg, OpFailedMsg, JoinedMsg, LeftMsg, PlayerEnteredMsg,
                 PlayerLeftMsg, RoomPropsMsg, PlayerPropsMsg, RoomFlagsMsg, MasterChangedMsg, InstantiatedMsg,
                 DestroyedMsg, CallRelayMsg, StreamRelayMsg, SceneLoadMsg, PlayerNicknameMsg, RedirectMsg>;

struct DecodedClient {
  ClientMessage message;
  double time = 0;
};
struct DecodedServer {
  ServerMessage message;
  double time = 0;
};

// Encodes one message; `time` is the sender's clock (the server's on what it sends, 0 from clients).
std::string Encode(const ClientMessage& message, double time = 0);
std::string Encode(const ServerMessage& message, double time);

// Decode one packet, or raise DecodeError.
DecodedClient DecodeClientMessage(std::string_view bytes, const DecodeLimits& limits = {});
DecodedServer DecodeServerMessage(std::string_view bytes, const DecodeLimits& limits = {});

std::string_view ToString(MessageType type);

}  // namespace net
