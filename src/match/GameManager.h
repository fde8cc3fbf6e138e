#pragma once
// The controller of the match scene. One per room client in the scene (tests put several clients into one
// scene); instance() is the last one created. Every client keeps its own records, clocks and map; the
// master client alone spawns bots and crates, starts the countdown and the match clock and publishes the
// rankings. The rules that differ by map type come from the map type's MatchRules.
//
// The road of one match on one client:
// - Awake: the match counts as played (profile saved, MatchStart sent); the bot and human records come
//   from the room.
// - Start: the map named by the room's "map" is built through the one map reader; the local character
//   spawns, the master's bots and crates after it; the readiness marker ("score") goes to 0.
// - The master looks at the readiness markers 1 s after the start, then every 0.5 s; when all are ready it
//   writes "gameStartsIn" = room time + the preparation time; when the room time passes it, "started" and
//   "gameStartTime".
// - Each frame, in order: countdown end, respawn (timed maps), the clock, the poison zone (battle royale),
//   counts, the end test, the master's rankings, game over, the finishing rank.
// - The finishing rank is decided once: trophies from the bracket of the count before the gain, milestones,
//   the profile saved, MatchResult sent; DataCarrier carries rank and gain to the menu.
// - Leaving the room or losing the connection loads "MainMenu" (the first scene while there is no menu).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/UiEvent.h"
#include "match/DeadZoneSchedule.h"
#include "match/FinishingRank.h"
#include "match/GameMap.h"
#include "match/MatchCharacter.h"
#include "match/MatchClock.h"
#include "match/MatchRules.h"
#include "match/PlayerInstance.h"
#include "match/hud/MatchHud.h"
#include "match/weapons/CombatHooks.h"
#include "platform/ControlSet.h"
#include "platform/MatchContext.h"
#include "platform/RoomService.h"

namespace bb {

class GameManager : public engine::Component, private net::RoomCallbacks, private StatsSink {
 public:
  // Room property keys the match writes or reads beyond the connector's.
  struct Keys {
    static constexpr const char* GameStartsIn = "gameStartsIn";
    static constexpr const char* GameStartTime = "gameStartTime";
    static constexpr const char* Rankings = "rankings";
    static constexpr const char* Draw = "draw";
    static constexpr const char* Score = "score";  // a player's readiness marker
  };
  static constexpr const char* DestructibleHitRpcName = "DestructibleHitRpc";
  static constexpr const char* MenuScene = "MainMenu";

  // Settings, as the scene authors them.
  engine::Ref<MatchContext> context;
  std::string playerPrefab = "MatchCharacter";
  // The prefab of a character by its record's hero; unset: playerPrefab for everyone.
  std::function<std::string(int heroType)> heroPrefab;
  std::string pickupPrefab = "PowerUpPickup";
  int respawnTime = 5;
  float invulnerabilityDuration = 3;
  int preparationTime = 3;
  bool damagePopups = true;
  std::vector<engine::Ref<shooter::ControlSet>> controlsManagers;
  int CurrentControlsManagerIndex = -1;
  // The HUD, when the scene has one: fed every frame from the match's values (MatchHudFrame) and told of
  // deaths, players leaving and the zone's hint.
  engine::Ref<MatchHud> hud;
  // Called on every client right after the map is built, its portals attached and (on a tutorial map) its
  // dummies placed, before any character spawns: the scene places the map's items here.
  std::function<void(GameMap&)> onMapBuilt;
  // Forces the map instead of the room's "map" (a map table name or a map file), for tests.
  std::string mapOverride;
  // The scene to go back to when there is no "MainMenu"; empty: the environment's first scene.
  std::string fallbackScene;
  // Unattended bot matches, where the bot brain drives the local human: it counts as one more bot seat. Its
  // death does not end the match for this client (clock, zone and bots go on) and the end test counts
  // fighters as if all were bots, so the master publishes the rankings when the last one stands. Its own
  // finishing rank is still decided at its death.
  bool localHumanIsBotSeat = false;

  // Raised once, when this client's finishing rank is decided: rank and trophies gained.
  engine::UiEvent<int, int> onFinishingRank;

  static GameManager* Instance();
  // The manager serving that room's context (nullptr when none does).
  static GameManager* For(const MatchContext* context);

  // Read-only views.
  GameMap* CurrentMap() const { return currentMap_.get(); }
  const MatchRules* Rules() const { return rules_.get(); }
  bool GameStarted() const { return gameStarted_; }
  bool CountdownStarted() const { return startingCountdownStarted_; }
  double GameStartsIn() const { return gameStartsIn_; }
  float Countdown() const;
  double TimeElapsed() const { return clock_.elapsedTime; }
  int RemainingGameTime() const { return clock_.RemainingGameTime(); }
  const std::vector<int>& PlayerRankings() const { return playerRankings_; }
  static bool IsDraw();
  bool IsGameOver() const { return isGameOver_; }
  bool Dead() const { return dead_; }
  float CurRespawnTime() const { return curRespawnTime_; }
  bool HasBots() const { return hasBots_; }
  // The room's "customDisableAi" as read at the start.
  bool DisableAi() const { return disableAi_; }
  // The active control set, or nullptr.
  shooter::ControlSet* ActiveControls() const;
  bool AllPlayersSpawned() const { return allPlayersSpawned_; }
  const std::vector<PlayerInstance>& Players() const { return players_; }
  const std::vector<PlayerInstance>& Bots() const { return bots_; }
  MatchCharacter* OurPlayer() const { return ourPlayer_.get(); }
  const std::vector<engine::Ref<MatchCharacter>>& PlayerControllers() const { return playerControllers_; }
  // This client's finishing rank (-1 while not decided) and the trophies it gave.
  int FinishingPosition() const { return finishingRank_.Position(); }
  int TrophyGain() const { return trophyGain_; }
  // How many terrain cuts this client has run (its own and every other client's).
  int TerrainCuts() const { return terrainCuts_; }
  // How often the master wrote the rankings.
  int RankingWrites() const { return rankingWrites_; }

  // Records.
  PlayerInstance* GetPlayerInstance(int playerID);
  PlayerInstance* GetPlayerInstance(const std::string& playerName);
  MatchCharacter* GetPlayerControllerOfPlayer(const std::string& name) const;
  MatchCharacter* GetPlayerControllerOfPlayer(const PlayerInstance& player) const;
  std::vector<PlayerInstance> GetPlayerList() const;
  std::vector<PlayerInstance> SortPlayersByScore() const;
  std::vector<PlayerInstance> SortPlayersForBattleRoyale() const;

  // Characters register themselves here (MatchCharacter's contract).
  void AddCharacter(MatchCharacter& character);

  // Phase steps.
  void Ready();
  void CheckIfAllPlayersReady();
  void StartGamePrepare();
  void StartGameTimer();
  void CheckTime();

  // Spawning. The human's character at its seat's point (a random point on a respawn); a bot's as a room
  // object (master only); the crates on the first powerUpCrateSpawnAmount of the shuffled crate points
  // (master only, see bb::SpawnCrates); a power-up pickup room object (master only).
  engine::GameObject* Spawn(bool isInitial);
  engine::GameObject* SpawnBot(int bot, bool isInitial);
  void SpawnCrates();
  engine::GameObject* SpawnPowerUp(engine::Vec3 position);

  // Scores. A character died (every client): the master scores it and uploads; the HUD is told.
  void SomeoneDied(int dying, int killer);
  void AddScore(PlayerInstance& player, int kill, int death, int others);
  void UpdateBotStats() override;

  // Actions.
  void DoEmote(int id);
  void QuitMatch();
  // Every terrain cut goes through here: a call on the controller's scene view to every client, buffered
  // so that a client joining later replays every cut, with its shape. The call cuts this match's map (its
  // shape as CutShape's value; another value is dropped with a log line).
  void OwnerDestructibleHit(engine::Vec3 pos, engine::Vec2 hitSize, CutShape shape = CutShape::Round);
  void DestructibleHitRpc(engine::Vec3 hitPos, engine::Vec2 hitSize, int shape);
  void ChangeControlScheme();

  // Component
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // RoomCallbacks
  void OnRoomPropertiesChanged(const net::Properties& changed) override;
  void OnPlayerPropertiesChanged(const net::Player& player, const net::Properties& changed) override;
  void OnMasterClientSwitched(const net::Player& newMaster) override;
  void OnPlayerEntered(const net::Player& player) override;
  void OnPlayerLeft(const net::Player& player) override;
  void OnLeftRoom() override;
  void OnDisconnected(std::string_view reason) override;
  void OnPlayerNicknameChanged(const net::Player& player, std::string_view previousNickname) override;

  // StatsSink
  bool IsMasterClient() const override;
  void WritePlayerStats(int actorNumber, const StatsUpload& stats) override;

  net::RoomService* Room() const;
  double RoomTime() const;
  void ReadBotArrays();
  void BuildBotRecords();
  void BuildHumanRecords(bool fresh);
  bool LoadMap();
  std::string PrefabFor(int playerId);
  void StepFrame(float frameTime);
  void RunZone(float frameTime);
  void PublishRankings();
  void DecideFinishingRank();
  void LeaveToMenu();
  void SetHint(const std::string& text, bool show);
  void FeedHud();
  std::vector<CharacterStatus> Statuses() const;

  std::unique_ptr<MatchRules> rules_;
  engine::Ref<GameMap> currentMap_;
  std::optional<DeadZoneShrink> zone_;
  float deadZoneTimer_ = 0;
  bool attached_ = false;
  // The service the callbacks were added to: the context that led to it may be gone when this goes.
  net::RoomService* attachedRoom_ = nullptr;
  bool gameStarted_ = false;
  std::vector<int> playerRankings_;
  std::vector<PlayerInstance> bots_;
  std::vector<PlayerInstance> players_;
  bool isGameOver_ = false;
  engine::Ref<MatchCharacter> ourPlayer_;
  std::vector<engine::Ref<MatchCharacter>> playerControllers_;
  bool dead_ = false;
  float curRespawnTime_ = 0;
  bool hasBots_ = false;
  std::vector<std::string> bNames_;
  std::vector<engine::Vec3> bScores_;
  std::vector<int> bHeroTypes_, bLevels_, bAiProfiles_, bHats_;
  std::vector<int> rngSPawnPointIndex_;
  MatchClock clock_;
  double gameStartsIn_ = 0;
  bool startingCountdownStarted_ = false;
  bool doneGameStart_ = false;
  bool allPlayersSpawned_ = false;
  double deathTime_ = 0;
  bool disableAi_ = false;
  // The repeating readiness check: seconds since the scene started, and when the next check is due.
  bool readinessCheckRunning_ = false;
  float sceneSeconds_ = 0;
  float nextReadinessCheck_ = 0;
  FinishingRank finishingRank_;
  int trophyGain_ = 0;
  std::optional<std::string> heroAndLevel_;
  double lastRankingWrite_ = -1;
  int rankingWrites_ = 0;
  int terrainCuts_ = 0;
  bool leaving_ = false;
};

}  // namespace bb
