#pragma once
// The realtime room service as the game sees it: a connection to one room server, its lobby and rooms,
// custom properties, networked objects with remote calls and state streams, a shared clock and scene sync.
// Every call is made on the frame thread, and every callback arrives there between frames (while the
// client is serviced), never in the middle of the game's own code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RoomValue.h"

namespace net {

// One enum for the client's whole life. We run a single server that is lobby and game server at once, so
// the usual three-server road maps onto it like this:
//   Disconnected        -- no connection.
//   ConnectingToMaster  -- transport and version handshake under way ("connecting to the master server").
//   ConnectedToMaster   -- handshake done, outside any room; the lobby side of the server.
//   Joining             -- a create or join request is on its way ("connecting to the game server").
//   Joined              -- inside a room ("on a game server").
//   Leaving             -- a leave request is on its way; ends in ConnectedToMaster.
//   Disconnecting       -- the connection is being closed; ends in Disconnected.
// There is no name server: IsConnectedToNameServerOnly() is never true.
//
// Several servers may share one room directory (a fleet): each is a lobby and a game server for its own
// rooms, and the room list and random joins span them all. A join whose room lives on another server hops
// there, and the game sees the same states and callbacks as for a room on its own server:
//   ConnectedToMaster --JoinRoom / JoinRandomRoom--> Joining
//     [the server answers "the room is on HOST:PORT": the client leaves it and connects there; no
//      OnDisconnected, OnConnected or OnConnectedToMaster is told, the state stays Joining]
//   Joining --the other server's handshake, then the join by name--> Joined (OnJoinedRoom)
// The client then stays on that server: leaving the room ends in ConnectedToMaster there (OnLeftRoom,
// OnConnectedToMaster), whose lobby lists the same fleet. When that server refuses the join (the room filled
// or closed meanwhile) the request fails as usual (OnJoinRoomFailed, or OnJoinRandomFailed for a random
// join) and the client is ConnectedToMaster there, put back in the lobby if it was in it. When that server
// cannot be reached, the client goes back to the server the game connected to, still Joining, and the
// request fails there (ServerFull, "The room's server cannot be reached"); only when that one is gone too
// does the connection end (OnDisconnected). Reconnect always goes to the server the game connected to.
enum class ClientState { Disconnected, ConnectingToMaster, ConnectedToMaster, Joining, Joined, Leaving, Disconnecting };
std::string_view ToString(ClientState state);

// The longest nickname others see, in characters (Unicode code points); see SetNickname.
inline constexpr std::size_t kMaxNicknameChars = 32;

struct ConnectSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 27500;
  std::string gameVersion;                // only clients with equal versions meet; others are refused
  std::string nickname;
  double connectTimeoutSeconds = 5.0;     // how long the transport handshake may take
  // Silence after which the connection counts as lost: with nothing heard from the server for this long
  // the client closes it itself, with the reason "the server stopped answering" (OnDisconnected and
  // DisconnectReason). Time the client was not serviced (a frame longer than half of it) is not counted.
  double peerTimeoutSeconds = 10.0;
  int streamsPerSecond = 30;              // how often the local objects' state streams are gathered and sent
};

struct RoomOptions {
  int maxPlayers = 8;                     // seats, 1..255
  bool isVisible = true;                  // listed in the lobby and found by random joins
  bool isOpen = true;                     // accepts joins
  // How long an empty room is kept for a returning player. The server caps it (a minute by default), and
  // frees the empty rooms a client made when that client disconnects.
  int emptyRoomTtlMs = 0;
  bool cleanupCacheOnLeave = true;        // a leaver's buffered calls and objects go with it
  Properties customProperties;            // initial room properties
  std::vector<std::string> lobbyProperties;  // the keys the lobby lists and random joins can filter on
};

// A room as the lobby lists it: only the lobby-listed properties are carried. A list always fits one
// message the client can read: when the rooms do not, the lobby lists as many as fit, those that list the
// least about themselves first, so a few rooms with large listed properties cannot empty everybody's list. The lobby
// lists only rooms a player could join from the list: open, visible and not empty. A room that is closed or hidden (the
// match closes its room when it starts; a solo match against bots is closed and hidden) is missing from the next list
// the lobby sends, and random joins never pick it either.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  Properties customProperties;
};

struct Player {
  int actorNumber = 0;                    // unique in the room, ascending in join order, starts at 1
  std::string nickname;
  Properties customProperties;
  bool isLocal = false;
  bool isMaster = false;
  // The per-player score, kept as the player property "score"; 0 when unset.
  int Score() const;
};

// Who receives a remote call. "All" includes the sender, which runs the call at once; "ViaServer" makes the
// sender's own copy come back from the server, in the order the server relays it. "Buffered" calls are kept
// by the room and replayed, in order, to players who join later.
enum class CallTarget { All, Others, AllBuffered, OthersBuffered, AllViaServer, AllBufferedViaServer };

struct CallInfo {
  int sender = 0;                         // actor number of the caller
  int viewId = 0;
  double sentServerTime = 0;              // the shared clock when the server first received the call
};

// Short codes of refused requests, given to the failure callbacks with a message.
enum class ErrorCode : std::int16_t {
  Ok = 0,
  NoMatchFound = 1,
  RoomNotFound = 2,
  RoomFull = 3,
  RoomClosed = 4,
  NameTaken = 5,
  ServerFull = 6,
  NotAllowed = 7,
  InvalidRequest = 8,
};

// The game's callbacks; override what you need. References passed in are valid for the call only.
class RoomCallbacks {
 public:
  virtual ~RoomCallbacks() = default;
  virtual void OnConnected() {}
  // The handshake is done; told again each time the client is back outside a room after leaving one.
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(std::string_view /*reason*/) {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/, std::string_view /*message*/) {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/, std::string_view /*message*/) {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/, std::string_view /*message*/) {}
  virtual void OnPlayerEntered(const Player& /*player*/) {}
  // When the master leaves, the server makes the player with the lowest actor number master. "Player left"
  // comes first and already sees the new master (MasterActor, IsMasterClient, the Player records), so a
  // handler that asks for the lowest actor to become master asks for the one who already is (a quiet
  // no-op, see SetMasterClient). OnMasterClientSwitched follows, after the leaver's objects are gone, when
  // the room's objects have passed to the new master.
  virtual void OnPlayerLeft(const Player& /*player*/) {}
  virtual void OnRoomPropertiesChanged(const Properties& /*changed*/) {}
  virtual void OnPlayerPropertiesChanged(const Player& /*player*/, const Properties& /*changed*/) {}
  virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
  // A player of the room took another nickname (SetNickname); the Player record holds the new one already.
  // Told on every client of the room, the changer's included. Not a property change: records matched by
  // nickname must be renamed here.
  virtual void OnPlayerNicknameChanged(const Player& /*player*/, std::string_view /*previousNickname*/) {}
};

// A networked object as the room knows it.
struct ObjectInfo {
  int viewId = 0;
  int owner = 0;                          // actor number, or 0 for a room object (driven by the master)
  int creator = 0;
  std::string prefab;                     // resource name of the prefab builder
  Vec3f position;
  float rotation = 0;                     // degrees about z
  std::vector<Value> spawnValues;
};

// One object's stream entry of a tick: the values its owner wrote, in order.
struct StreamEntry {
  int viewId = 0;
  std::vector<Value> values;
};

// The engine side of networked objects: builds and removes the objects, runs remote calls, writes the local
// objects' streams and reads the others'. One sink per client.
//
// What reaches a client, in which order. Creations, destructions, remote calls and property changes travel
// on one reliable, ordered channel, so each client sees them in the order the server handled them: a call
// never overtakes the creation of its object. State streams travel apart and unreliably; an entry for an
// object the client does not know (yet) is dropped, so the first stream data an object reads comes after
// its creation.
//   Live clients: the object is built when its creation arrives (its components' Awake and OnEnable run
//   then, with the NetworkView in place). Every message after a creation then waits for the frame's start
//   point (the engine's sink, NetworkSystem, asks for that through IsWaitingForStarts), so the new components' Start runs before any call, property change or stream reaches them; the
//   rest follows in order from the next frame's dispatch. Start therefore never undoes a call: a character
//   that resets its health in Start and then gets the owner's health by call ends with the owner's health.
//   Late joiners: Joined (room properties, players) and OnJoinedRoom; the room's scene, when scene sync is
//   on (everything waits while it loads); then every live object, in the order they were created, all built
//   in one go; then, after their Start, every buffered call in the order the server first received it,
//   whatever object it targets; then the room's live traffic. A buffered call made after another buffered
//   call therefore lands after it on a late joiner too.
//   On the creator, CreateObject builds the object at once; its Start comes at the next start point, and a
//   call it sends to itself ("All") runs at once, before that Start.
class ObjectSink {
 public:
  virtual ~ObjectSink() = default;
  virtual void OnObjectCreated(const ObjectInfo& /*object*/) {}
  virtual void OnObjectDestroyed(int /*viewId*/) {}
  virtual void OnCall(const CallInfo& /*info*/, std::string_view /*method*/, const std::vector<Value>& /*args*/) {}
  // Each tick: append one entry per local object that streams.
  virtual void WriteStreams(std::vector<StreamEntry>& /*out*/) {}
  // `serverTime` is the shared clock when the server relayed the entry.
  virtual void ReadStream(const StreamEntry& /*entry*/, int /*sender*/, double /*serverTime*/) {}
  // The master loaded `scene`; the sink loads it too (when scene sync is on).
  virtual void OnLoadScene(std::string_view /*scene*/) {}
  // While true the client holds every incoming message back, in order (a scene is loading).
  virtual bool IsDispatchPaused() const { return false; }
  // While true the client lets further creations through but holds every other message back, in order:
  // objects built in this dispatch have not had their Start yet.
  virtual bool IsWaitingForStarts() const { return false; }
};

// View ids from 1 up to below this are scene views, fixed by the scene builder and identical on every
// client; ids from it up are allocated by their creator in a block of its own (actor number times this
// value, up to the next block). 0 and below name no view.
inline constexpr int kViewIdsPerActor = 1000;

// The fixed ids of scene views, computed alike on every client from what the scene builder knows: the map
// and its order of objects. Each kind has a block of its own below kViewIdsPerActor. Two clients that build
// the same scene give the same objects the same ids, so a call on "portal 2" reaches every client's portal
// 2. Scene views are driven by the master client. The server relays calls and streams for any id in
// [First, End) without an object record, and disconnects a client that sends one for an id below First;
// NetworkSystem::AddSceneView refuses an id outside that range. A scene load by the master drops the
// buffered calls of the old scene's views.
namespace SceneViewIds {
inline constexpr int First = 1;
inline constexpr int MatchController = 1;
inline constexpr int FirstPortal = 100;          // portal i of the map, in the map's object order
inline constexpr int MaxPortals = 100;
inline constexpr int FirstTutorialDummy = 200;   // tutorial dummy i, in the order of the map's dummy points
inline constexpr int MaxTutorialDummies = 100;
inline constexpr int FirstMapObject = 300;       // other objects the map places (crates by the map), by order
inline constexpr int MaxMapObjects = 700;
constexpr int Portal(int index) { return FirstPortal + index; }
constexpr int TutorialDummy(int index) { return FirstTutorialDummy + index; }
constexpr int MapObject(int index) { return FirstMapObject + index; }
inline constexpr int End = FirstMapObject + MaxMapObjects;
static_assert(End <= kViewIdsPerActor, "scene view blocks overlap the actors' ids");
static_assert(MatchController < FirstPortal && FirstPortal + MaxPortals <= FirstTutorialDummy &&
                  FirstTutorialDummy + MaxTutorialDummies <= FirstMapObject,
              "scene view blocks overlap each other");
constexpr bool IsSceneView(int viewId) { return viewId >= First && viewId < End; }
}  // namespace SceneViewIds

class RoomService {
 public:
  virtual ~RoomService() = default;

  // Connection. Connect starts the handshake (OnConnected, then OnConnectedToMaster) and returns false when
  // a connection is already open or the address does not resolve.
  virtual bool Connect(const ConnectSettings& settings) = 0;
  // Connect with the app's settings (the server address chosen at startup, the timeouts), the given game
  // version and the nickname set last.
  virtual bool ConnectUsingSettings(std::string_view gameVersion) = 0;
  virtual bool Reconnect() = 0;            // Connect again with the last settings
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;    // a connection exists (any state but Disconnected)
  virtual bool IsConnectedAndReady() const = 0;  // handshake done and no request pending
  virtual ClientState State() const = 0;
  virtual bool IsConnectedToNameServerOnly() const { return false; }
  virtual int PingMs() const = 0;          // smoothed round trip in milliseconds
  virtual std::string Region() const = 0;  // the server's configured region name
  virtual bool JoinLobby() = 0;            // room lists start arriving (OnRoomListUpdate)
  virtual bool InLobby() const = 0;
  virtual const std::vector<RoomInfo>& RoomList() const = 0;
  // The name others see. It is cleaned first (broken text and control characters dropped, spaces tidied,
  // at most kMaxNicknameChars characters; the same rule the server applies at connection), and Nickname()
  // returns the cleaned name. Inside a room the change reaches every player's record of this player, this client's
  // own included, when the server echoes it, with OnPlayerNicknameChanged; outside a room it is used for
  // the next room.
  virtual void SetNickname(std::string_view nickname) = 0;
  virtual const std::string& Nickname() const = 0;

  // Rooms. Each request returns false, sending nothing, when the client is not in a state to make it.
  // One connection keeps at most a few rooms it created (four by default, empty ones it left included):
  // creating another frees its oldest empty one, and with all of them in use OnCreateRoomFailed gets
  // NotAllowed.
  virtual bool JoinRandomRoom(const Properties& expected, int maxPlayers = 0) = 0;
  virtual bool CreateRoom(std::string_view name, const RoomOptions& options) = 0;  // empty name: server picks
  virtual bool JoinRoom(std::string_view name) = 0;
  // `becomeInactive` is passed on to the others (PlayerLeft); rooms keep no seats for returning players, so
  // an inactive leaver is gone like any other and joins again as a new actor.
  virtual bool LeaveRoom(bool becomeInactive = false) = 0;
  virtual bool InRoom() const = 0;
  virtual const std::string& RoomName() const = 0;
  virtual int MaxPlayers() const = 0;
  virtual int PlayerCount() const = 0;
  virtual std::vector<Player> Players() const = 0;      // ascending actor numbers
  virtual const Player* PlayerByActor(int actorNumber) const = 0;
  virtual const Player* LocalPlayer() const = 0;
  virtual bool IsOpen() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool SetOpen(bool open) = 0;                  // master only
  virtual bool SetVisible(bool visible) = 0;            // master only
  virtual bool IsMasterClient() const = 0;
  virtual int MasterActor() const = 0;
  // Hands the master role to another player of the room. Asking for the player who already is master is a
  // quiet no-op that returns true and sends nothing, on any client (the match asks on every client when a
  // player leaves). Otherwise only the master may ask: false with a warning elsewhere, or for an actor not
  // in the room.
  virtual bool SetMasterClient(int actorNumber) = 0;

  // Properties: only the given keys change (null removes a key); the change is echoed to every client of
  // the room, the writer included, through the properties-changed callbacks. The server bounds what a room
  // holds so that a joining player can always read it: all of a room's properties (16 KiB encoded by
  // default), all of one player's (2 KiB), at most 256 keys each, and the whole room within one message. An
  // update past a bound changes nothing and is echoed to nobody; the writer's client logs the server's
  // reason as a warning.
  virtual const Properties& RoomProperties() const = 0;
  // After creation: master only. On another client the write is refused before sending (false, with a
  // quiet info line, not a warning: game code writes on every client and lets the master's write count).
  virtual bool SetRoomProperties(const Properties& changes) = 0;
  virtual bool SetPlayerProperties(int actorNumber, const Properties& changes) = 0;  // own, or master: any
  virtual bool SetScore(int actorNumber, int score) = 0;

  // Networked objects. CreateObject returns the new view id, or 0 when refused. A room object asked for by
  // a client that is not the master is the expected refusal (every client asks when a grenade is thrown
  // and the master's request makes the one grenade): nothing is sent and only a quiet info line is logged.
  // The object is built locally at once through the sink (see ObjectSink for the order on other clients).
  virtual int CreateObject(std::string_view prefab, Vec3f position, float rotation,
                           std::vector<Value> spawnValues, bool roomOwned) = 0;
  virtual bool DestroyObject(int viewId) = 0;           // owner, or master for room objects
  virtual const ObjectInfo* FindObject(int viewId) const = 0;
  virtual bool IsMine(int viewId) const = 0;            // owned here, or a room/scene object on the master
  virtual bool SendCall(int viewId, std::string_view method, CallTarget target, std::vector<Value> args) = 0;
  // How often the local objects' streams are written and sent, per second (1..60; the character uses 30).
  virtual void SetStreamsPerSecond(int perSecond) = 0;

  // The shared clock in seconds, the same on every client of the server within the measured round trip.
  virtual double ServerTime() const = 0;

  // Scene sync: with it on, a scene the master loads through LoadScene is loaded by every client of the room
  // and by those who join later.
  virtual void SetAutomaticallySyncScene(bool on) = 0;
  virtual bool LoadScene(std::string_view scene) = 0;   // master only; loads locally through the sink too

  virtual void AddCallbacks(RoomCallbacks* callbacks) = 0;
  virtual void RemoveCallbacks(RoomCallbacks* callbacks) = 0;
};

// The game's own room connection, for game code that lives outside a match (the connector, the menus):
// nullptr while the application has none. The implementation that makes the connection installs the
// provider once (the network system does); game code only asks. Frame thread only.
RoomService* MainRoomService();
void SetMainRoomServiceProvider(RoomService* (*provider)());

}  // namespace net
