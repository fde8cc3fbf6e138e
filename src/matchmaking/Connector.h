#pragma once
// The one component that talks to the room service about rooms. It keeps the connection alive (a new
// attempt every 2 seconds while disconnected), joins the lobby, finds or creates the room of a match,
// publishes the local player's match identity on joining, fills free seats with bots when asked, counts
// humans plus bots, and on the master client closes the room and loads the match scene for everybody once
// every seat is taken.
//
// One working instance: the first connector made is kept across scene loads and reached through
// instance(); a later one (a menu scene built again) destroys itself at once. It talks to the game's own
// room connection (net::MainRoomService) unless Use() names another. Every call and every callback runs on
// the frame thread.
//
// Room properties this connector writes (the match flow reads them):
//   "started" (bool, false at creation), "map" (string), "customAllowBots", "customDisableAi",
//   "isInMatchmaking", "isLive" (bool), "randomSpawnPoints" (int[8], seat k spawns at point [k]),
//   and, once the bots are seated, the parallel arrays "botNames", "botScores" (three floats each: kills,
//   deaths, other score), "botHeroTypes", "botLevels", "botAiProfiles", "botHats". "botNames" present
//   means the room has bots; bot i plays as player id BotPlayerId(seats, i).
// Player properties written on joining, in one update: "score" -1 (not ready), "kills", "deaths",
// "otherScore" 0, "heroType", "level" and "cosmetics" ([hat]) from the menu's choice in DataCarrier.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "matchmaking/ConnectorEvent.h"
#include "matchmaking/MatchmakingRule.h"
#include "platform/RoomService.h"

namespace bb {

class MapPoolScriptable;

class Connector final : public engine::Component, private net::RoomCallbacks {
 public:
  // One bot seat as this client knows it.
  struct Bot {
    std::string name;
    net::Vec3f scores;  // kills, deaths, other score
    std::int32_t heroType = 0;
    std::int32_t level = 0;
    std::int32_t aiProfileId = 0;
    std::int32_t hat = -1;  // index into the hat list; -1 for none
  };

  // Room property keys, in one place.
  struct Keys {
    static constexpr const char* started = "started";
    static constexpr const char* map = "map";
    static constexpr const char* customAllowBots = "customAllowBots";
    static constexpr const char* customDisableAi = "customDisableAi";
    static constexpr const char* isInMatchmaking = "isInMatchmaking";
    static constexpr const char* randomSpawnPoints = "randomSpawnPoints";
    static constexpr const char* isLive = "isLive";
    static constexpr const char* botNames = "botNames";
    static constexpr const char* botScores = "botScores";
    static constexpr const char* botHeroTypes = "botHeroTypes";
    static constexpr const char* botLevels = "botLevels";
    static constexpr const char* botAiProfiles = "botAiProfiles";
    static constexpr const char* botHats = "botHats";
  };
  static constexpr int SpawnPointCount = 8;
  static constexpr int MatchSeats = 8;

  // Settings, as the scene authors them.
  std::string gameVersion = "0.1";  // only clients of the same version meet
  std::string gameSceneName = "Match";
  int requiredPlayers = 8;          // seats of the room made after a failed random join without a hook
  // The map pools to draw from; nullptr: the shared table of the resource "MapPools".
  const MapPoolScriptable* mapPools = nullptr;
  // Where bot names come from; empty: RandomNameGenerator::GetRandomName.
  std::function<std::string()> nameSource;
  int selectedMap = 0;  // map index chosen in the custom-games lobby

  // Raised after each lobby room-list update with the number of rooms received (before filtering).
  ConnectorEvent<int> onRoomListChange;
  ConnectorEvent<> onCreateRoomFailed;
  ConnectorEvent<> onJoinRoom;
  ConnectorEvent<> onLeaveRoom;
  ConnectorEvent<> onDisconnect;
  // Another human entered or left the room.
  ConnectorEvent<const net::Player&> onPlayerJoin;
  ConnectorEvent<const net::Player&> onPlayerLeave;
  // When set, a failed random join is handed here (the service's short code and message) instead of
  // making the connector's own fallback room. Registering again replaces the earlier handler.
  ConnectorEvent<std::int16_t, const std::string&> CustomOnJoinRadomFailedAction;

  // The live connector, or nullptr.
  static Connector* instance();
  // The live connector; when there is none, makes one on a new object named "Connector".
  static Connector& EnsureExists();

  // Talks to `service` from now on instead of the game's own connection (a test's client, a tool's).
  void Use(net::RoomService& service);
  net::RoomService* service() const { return service_; }

  // Random join of an open room with "isInMatchmaking" true and "isLive" equal to this build's
  // IsReleaseBuild, any seat count. A failure goes to CustomOnJoinRadomFailedAction, else to a fallback
  // room. False when the request could not be sent.
  bool FindMatch();
  // Leaves the room and forgets its bots.
  void CancelMatchmaking();
  // Joins a room of the custom-games list by its name.
  bool JoinCustomGame(const net::RoomInfo& room);
  // Creates and joins a room named after the local nickname with the properties of
  // CustomGameProperties. Does nothing (false) unless connected and ready.
  bool CreateCustomGame(const std::string& mapName, int maxPlayers, bool allowBots, bool disableAi,
                        bool isInMatchMaking);
  // Fills the free seats with bots when the room allows them (publishing the bot arrays once) and arms the
  // match start. Meant for the master client; nothing when not in a room yet or the start is already due.
  void StartCustomGame();
  // Adds one bot seat; publishes every bot array in one room update when `send`.
  void CreateABot(bool send);
  // The bots the room's properties describe (empty when "botNames" is absent). The hat is not read back.
  std::vector<Bot> GetBotList() const;
  // Humans in the room plus its bots: the master counts its own bots, once the room has echoed them;
  // any other client takes them from the room.
  void UpdatePlayerCount();

  // The search that the rule picks for `trophies` (MatchmakingRule): a random join above the threshold;
  // at or below it, an 8-seat room of one's own with bots, on a map of the pool for those trophies.
  MatchSearch StartMatchmaking(std::int32_t trophies);
  MatchSearch StartMatchmaking(std::int32_t trophies, std::int32_t threshold);
  // The matchmaking room the screen makes when a random join finds nothing: 8 seats, bots, in matchmaking.
  bool CreateMatchmakingRoom(std::int32_t trophies);
  // A map of the pool for that trophy count.
  std::string MapForTrophies(std::int32_t trophies) const;

  bool tryingToJoinCustom() const { return tryingToJoinCustom_; }
  void SetTryingToJoinCustom(bool value) { tryingToJoinCustom_ = value; }
  bool isInCustomGame() const;
  int totalPlayerCount() const { return totalPlayerCount_; }
  // Custom games of the last room list: the rooms whose "isInMatchmaking" is false.
  const std::vector<net::RoomInfo>& rooms() const { return rooms_; }
  bool autoReconnect() const { return autoReconnect_; }
  // Switching it on again after the loop ended starts a new one (first attempt 2 seconds later).
  void SetAutoReconnect(bool value);
  const std::vector<Bot>& curBots() const { return curBots_; }
  bool startCustomGameNow() const { return startCustomGameNow_; }
  bool isLoadingGameScene() const { return isLoadingGameScene_; }

  // The room a custom game creates: properties in the order "started" false, "map", "customAllowBots",
  // "customDisableAi", "isInMatchmaking", "randomSpawnPoints", "isLive", and the lobby-listed keys "map",
  // "isInMatchmaking", "isLive". Visible, kept 0 ms when empty, a leaver's calls and objects cleaned up;
  // the seat count is kept as one byte, as the service stores it.
  using OrderedProperties = std::vector<std::pair<std::string, net::Value>>;
  static OrderedProperties CustomGameProperties(const std::string& mapName, bool allowBots, bool disableAi,
                                                bool isInMatchMaking, bool isLive,
                                                std::vector<std::int32_t> spawnPoints);
  static net::RoomOptions CustomGameOptions(int maxPlayers, const OrderedProperties& properties);
  // The room made after a failed random join when no hook is set.
  static net::RoomOptions FallbackRoomOptions(int seats, const std::string& mapName, bool isLive);

  // 0..7 stably sorted by a random key each, drawn with `range` (lower bound inclusive, upper exclusive)
  // from 0 up to 2147483647: a permutation in which seat k spawns at point [k].
  using IntRange = std::function<int(int, int)>;
  static std::vector<std::int32_t> GenerateRandomSpawnPoints();
  static std::vector<std::int32_t> GenerateRandomSpawnPoints(const IntRange& range);

  // The player id of bot `index` in a room of `seats` seats (8 + index in a matchmaking room).
  static constexpr int BotPlayerId(int seats, int index) { return seats + index; }
  // This build's kind, as "isLive" carries it: the active environment's IsReleaseBuild.
  static bool IsLiveBuild();

  // Component
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // RoomCallbacks
  void OnConnectedToMaster() override;
  void OnDisconnected(std::string_view reason) override;
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& list) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnCreateRoomFailed(net::ErrorCode code, std::string_view message) override;
  void OnJoinRoomFailed(net::ErrorCode code, std::string_view message) override;
  void OnJoinRandomFailed(net::ErrorCode code, std::string_view message) override;
  void OnPlayerEntered(const net::Player& player) override;
  void OnPlayerLeft(const net::Player& player) override;
  void OnRoomPropertiesChanged(const net::Properties& changed) override;

  engine::Task<void> ReconnectLoop();
  void PublishBots();
  std::string DrawBotName() const;
  const MapPoolScriptable& Pools() const;
  void Attach(net::RoomService* service);
  void Detach();

  static engine::Ref<Connector>& Remembered();

  net::RoomService* service_ = nullptr;
  bool attached_ = false;
  bool duplicate_ = false;
  bool started_ = false;
  bool reconnecting_ = false;

  bool tryingToJoinCustom_ = false;
  bool inCustom_ = false;
  int totalPlayerCount_ = 0;
  std::vector<net::RoomInfo> rooms_;
  bool autoReconnect_ = false;
  std::vector<Bot> curBots_;
  bool startCustomGameNow_ = false;
  bool loadNow_ = false;
  bool isLoadingGameScene_ = false;
};

}  // namespace bb
