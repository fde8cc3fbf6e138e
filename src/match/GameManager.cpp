/*
 * Runs one client's part of a match: it builds the map, spawns characters, steps the rules each
 * frame, hands the HUD its data and goes back to the menu. The room's properties are the shared
 * state. The master writes the countdown's end, the start time, the started flag and the rankings,
 * and each client takes them up in OnRoomPropertiesChanged. Awake attaches to the room and reads
 * the records; Start then loads the map, which spawning and the frame steps need. Human scores
 * travel as player properties, bot scores as one room array.
 */
#include "match/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "data/ProtoData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/AcidCircle.h"
#include "match/BotRecords.h"
#include "match/GameMapLoader.h"
#include "match/HumanRecords.h"
#include "match/MatchClock.h"
#include "match/MatchReward.h"
#include "match/MatchScoring.h"
#include "match/arena/Portal.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "matchmaking/Connector.h"
#include "matchmaking/MapScriptable.h"
#include "meta/MetaAudioManager.h"
#include "meta/PlayerModel.h"
#include "startup/DataCarrier.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "telemetry/Analytics.h"
#include "telemetry/AnalyticsEvent.h"

namespace bb {
namespace {

constexpr const char* Log = "Match";
constexpr const char* DisconnectedMessage = "You've been disconnected from the game!";
// The master repeats its rankings until the room echoes them; once per round trip is enough for the last
// write to win, and never more often than this.
constexpr double MinRankingRepeatSeconds = 0.1;

// The managers between Awake and OnDestroy, oldest first. Several can exist at once when more than
// one client shares a scene.
std::vector<GameManager*>& Live() {
  static std::vector<GameManager*> live;
  return live;
}

// An array that is not found reads as empty, so callers need no test for a key that has not been
// set yet.
template <typename T>
std::vector<T> ArrayOf(const net::Properties& properties, const char* key) {
  const auto* found = net::Find<std::vector<T>>(properties, key);
  return found ? *found : std::vector<T>{};
}

std::vector<int> IntsOf(const net::Properties& properties, const char* key) {
  std::vector<std::int32_t> values = ArrayOf<std::int32_t>(properties, key);
  return {values.begin(), values.end()};
}

// Takes any of the three number types a property may hold and cuts fractions toward zero, so a
// double 2.9 gives 2. Any other type gives the fallback, just like an absent key.
int IntOf(const net::Properties& properties, const char* key, int fallback = 0) {
  auto found = properties.find(std::string_view(key));
  if (found == properties.end()) return fallback;
  if (const auto* i = std::get_if<std::int32_t>(&found->second)) return *i;
  if (const auto* d = std::get_if<double>(&found->second)) return static_cast<int>(*d);
  if (const auto* f = std::get_if<float>(&found->second)) return static_cast<int>(*f);
  return fallback;
}

// Keeps "not there" apart from 0, which OnRoomPropertiesChanged needs to tell whether a time is
// part of a change at all.
std::optional<double> DoubleOf(const net::Properties& properties, const char* key) {
  auto found = properties.find(std::string_view(key));
  if (found == properties.end()) return std::nullopt;
  if (const auto* d = std::get_if<double>(&found->second)) return *d;
  if (const auto* f = std::get_if<float>(&found->second)) return static_cast<double>(*f);
  if (const auto* i = std::get_if<std::int32_t>(&found->second)) return static_cast<double>(*i);
  return std::nullopt;
}

bool BoolOf(const net::Properties& properties, const char* key) {
  const bool* value = net::Find<bool>(properties, key);
  return value && *value;
}

// Copies what the records need out of a room player. Properties the player has not set read as
// level 1 and as 0 for the hero and the scores; of the cosmetics only the first entry is used, as
// the hat.
RoomPlayerView ViewOf(const net::Player& player) {
  RoomPlayerView view;
  view.actorNumber = player.actorNumber;
  view.nickname = player.nickname;
  view.isLocal = player.isLocal;
  std::vector<int> cosmetics = IntsOf(player.customProperties, "cosmetics");
  if (!cosmetics.empty()) view.hat = cosmetics.front();
  view.heroType = static_cast<HeroType>(IntOf(player.customProperties, "heroType", 0));
  view.level = IntOf(player.customProperties, "level", 1);
  view.kills = IntOf(player.customProperties, "kills");
  view.deaths = IntOf(player.customProperties, "deaths");
  view.otherScore = IntOf(player.customProperties, "otherScore");
  return view;
}

// A plain function whose address can be handed to the rules, so that they draw spawn points
// without knowing the random source.
int DrawRange(int low, int high) { return engine::Random::Range(low, high); }

// The last ranking found no difference; one for the process, as the HUD and the results read it.
bool& DrawFlag() {
  static bool draw = false;
  return draw;
}

}  // namespace

// The newest manager wins when several are alive.
GameManager* GameManager::Instance() { return Live().empty() ? nullptr : Live().back(); }

// Looks for the manager that belongs to this context, newest first. A context that no manager
// holds falls back to the newest one, but a null context does not: it matches only a manager whose
// own context is empty.
GameManager* GameManager::For(const MatchContext* matchContext) {
  for (auto it = Live().rbegin(); it != Live().rend(); ++it) {
    if ((*it)->context.get() == matchContext) return *it;
  }
  return matchContext == nullptr ? nullptr : Instance();
}

// Null when the manager has no context, so callers test the result before they use it.
net::RoomService* GameManager::Room() const {
  MatchContext* c = context.get();
  return c ? c->room() : nullptr;
}

double GameManager::RoomTime() const {
  MatchContext* c = context.get();
  return c ? c->ServerTime() : 0;
}

bool GameManager::IsMasterClient() const {
  net::RoomService* r = Room();
  return r && r->InRoom() && r->IsMasterClient();
}

// The bb:: is needed, since inside the class the member's own name hides the free function.
float GameManager::Countdown() const { return bb::Countdown(gameStartsIn_, RoomTime()); }

bool GameManager::IsDraw() { return DrawFlag(); }

// --- Creation ------------------------------------------------------------------------------------------

void GameManager::Awake() {
  // Registered first, so Instance and For find this manager during the rest of the setup.
  Live().push_back(this);
  if (engine::Application::HasCurrent()) engine::Application::Current().SetTargetFrameRate(60);
  bots_.clear();
  players_.clear();
  // The carrier's values outlast a scene, so the previous match's rank and trophies are cleared
  // before this one can be left.
  DataCarrier::comingFromMatch = true;
  DataCarrier::matchPosition = -1;
  DataCarrier::trophyAmount = 0;

  PlayerModel& profile = PlayerModel::Instance();
  MatchStartPayload start = CountMatchStart(profile);
  PlayerModel::Save();
  // Kept until DecideFinishingRank, which reports the result with the hero and level the match
  // began with.
  heroAndLevel_ = start.heroAndLevel;
  Analytics::Send(AnalyticsEvents::MatchStart, start);

  net::RoomService* r = Room();
  if (r && r->InRoom()) {
    r->AddCallbacks(this);
    attached_ = true;
    // Remembered because OnDestroy must detach from this same service, even if the context no
    // longer leads to it by then.
    attachedRoom_ = r;
    const net::Properties& props = r->RoomProperties();
    // The presence of the names decides whether the match has bots. It must be known before
    // BuildBotRecords, which does nothing without the flag, and the arrays must be read before the
    // records are made from them.
    hasBots_ = props.contains(std::string_view(Connector::Keys::botNames));
    if (hasBots_) {
      ReadBotArrays();
      BuildBotRecords();
    }
    // When the spawn order is not in the room yet, the human records wait for it:
    // OnRoomPropertiesChanged builds them once it arrives.
    if (props.contains(std::string_view(Connector::Keys::randomSpawnPoints))) {
      rngSPawnPointIndex_ = IntsOf(props, Connector::Keys::randomSpawnPoints);
      BuildHumanRecords(true);
    }
  } else {
    engine::Log::Warning(Log, "the match scene has no room: nothing will happen");
  }
  if (engine::Application::HasCurrent()) engine::Application::Current().SetKeepScreenOn(true);
}

// Reads all the arrays together, since a record takes one entry from each. The caller must have
// made certain that there is a room.
void GameManager::ReadBotArrays() {
  const net::Properties& props = Room()->RoomProperties();
  bNames_ = ArrayOf<std::string>(props, Connector::Keys::botNames);
  bScores_ = ArrayOf<engine::Vec3>(props, Connector::Keys::botScores);
  bHeroTypes_ = IntsOf(props, Connector::Keys::botHeroTypes);
  bLevels_ = IntsOf(props, Connector::Keys::botLevels);
  bAiProfiles_ = IntsOf(props, Connector::Keys::botAiProfiles);
  bHats_ = IntsOf(props, Connector::Keys::botHats);
  if (props.contains(std::string_view(Connector::Keys::randomSpawnPoints)))
    rngSPawnPointIndex_ = IntsOf(props, Connector::Keys::randomSpawnPoints);
}

void GameManager::BuildBotRecords() {
  if (!hasBots_ || Room() == nullptr) return;
  // The records are made only once. Later calls renew the scores and leave names, ids and heroes
  // as they are, because characters already in the scene are tied to those ids.
  if (bots_.empty()) {
    BotArrays arrays{bNames_, bScores_, bHeroTypes_, bLevels_, bAiProfiles_, bHats_};
    bots_ = MakeBotRecords(arrays, Room()->MaxPlayers());
  } else {
    RefreshBotStats(bots_, bScores_);
  }
}

// A fresh build starts from the players now in the room, so those who have left drop out.
// Otherwise the existing records are handed to the refresh together with the current players.
void GameManager::BuildHumanRecords(bool fresh) {
  net::RoomService* r = Room();
  if (r == nullptr) return;
  std::vector<RoomPlayerView> views;
  for (const net::Player& player : r->Players()) views.push_back(ViewOf(player));
  if (fresh || players_.empty()) {
    players_ = MakeHumanRecords(views);
  } else {
    RefreshHumanRecords(players_, views, *this);
  }
}

// --- Before the first frame ----------------------------------------------------------------------------

bool GameManager::LoadMap() {
  net::RoomService* r = Room();
  // An override on the component goes before the map named in the room.
  std::string mapName = mapOverride;
  if (mapName.empty() && r) {
    if (const std::string* name = net::Find<std::string>(r->RoomProperties(), Connector::Keys::map)) mapName = *name;
  }
  // The map's own name serves as the layout name when the table has no entry for it or cannot be
  // read, so a broken table alone does not stop the match.
  std::string layoutName = mapName;
  try {
    if (const MapData* data = MapScriptable::Instance().Find(mapName)) layoutName = data->layout;
  } catch (const std::exception& e) {
    engine::Log::Error(Log, "the map table cannot be read: {}", e.what());
  }
  GameMapLayout layout;
  try {
    layout = GameMapLoader::Load(layoutName);
  } catch (const MapLoadError& e) {
    engine::Log::Error(Log, "map '{}' cannot be built: {}", mapName, e.what());
    // Leaves currentMap_ empty, which is what keeps Update from stepping a match without a map.
    return false;
  }
  MatchContext* c = context.get();
  GameMap& map = GameMap::Create(layout, GameMapBuildOptions{});
  currentMap_ = map;
  rules_ = MakeMatchRules(map.MapType);
  Portal::AttachAll(map, c);
  // The dummies are scene views: every client places its own, the master drives them.
  if (map.MapType == GameMapType::Tutorial) TutorialDummyEnemy::PlaceAll(c, map.tutorialEnemySpawnPoints);
  if (rules_->HasDeadZone()) {
    float side = map.acidCircleLayout.sideSize;
    // A layout without a zone size gets a square that covers the longer extent: bounds of 40 by 25
    // give 2 * 40 = 80.
    if (side <= 0) side = 2 * std::max(map.bounds.x, map.bounds.y);
    engine::Vec3 center = map.acidCircleLayout.center;
    // Asks the layout again rather than side, which has just been replaced and is no longer 0.
    if (map.acidCircleLayout.sideSize <= 0) center = {map.boundOffset.x, map.boundOffset.y, 0};
    AcidCircle& acid = AcidCircle::Create(center, side, &map.gameObject());
    map.acidCircle = acid;
    acid.SetVisible(false);
    acid.Setup();
    // The schedule starts from the side the acid object really has, so the first shrink step
    // continues from what is drawn.
    zone_.emplace(map.deadZoneShrinkSteps, acid.GetSideSize());
  }
  // Comes last, so the listener finds the map with its rules, portals and zone in place. It is not
  // called when loading failed.
  if (onMapBuilt) onMapBuilt(map);
  return true;
}

void GameManager::Start() {
  // The flag is shared by the whole process, so a draw in the previous match would still show
  // without this.
  DrawFlag() = false;
  if (MetaAudioManager* audio = MetaAudioManager::instance()) audio->PlayCoreMusic();
  ChangeControlScheme();
  for (const auto& set : controlsManagers) {
    if (set) set->SetMobileLayout(true);
  }
  net::RoomService* r = Room();
  // Read before Ready, because SpawnBot passes the setting on to each bot it creates.
  if (r) disableAi_ = BoolOf(r->RoomProperties(), Connector::Keys::customDisableAi);
  if (!LoadMap()) {
    // Rules are set even without a map so that rules_ is not null, but neither spawning nor the
    // readiness check begins.
    rules_ = MakeMatchRules(GameMapType::Default);
    return;
  }
  // With no control sets, or an index outside the list, there is no button to switch.
  if (CurrentControlsManagerIndex >= 0 && CurrentControlsManagerIndex < static_cast<int>(controlsManagers.size())) {
    if (auto* set = controlsManagers[static_cast<std::size_t>(CurrentControlsManagerIndex)].get())
      set->ShowGrenadeButton(rules_->ShowsGrenadeButton());
  }
  // The rules receive the configured time and may answer with another. This has to be settled
  // before StartGamePrepare publishes the countdown.
  preparationTime = rules_->PreparationTime(preparationTime);
  // Comes after LoadMap, since spawning takes its places from the map.
  if (r && r->InRoom()) Ready();
  readinessCheckRunning_ = true;
  // Measured against sceneSeconds_, the sum of frame times, and not against the room's clock.
  nextReadinessCheck_ = static_cast<float>(FirstReadinessCheckDelay);
}

// --- Readiness and countdown ---------------------------------------------------------------------------

void GameManager::Ready() {
  net::RoomService* r = Room();
  if (r == nullptr || !r->InRoom()) return;
  // Having a Score at all is the sign of readiness. A player without one reads as NotReadyMarker
  // in CheckIfAllPlayersReady, so this must not be written before the map is loaded.
  r->SetPlayerProperties(r->LocalPlayer()->actorNumber, {{Keys::Score, std::int32_t{0}}});
  Spawn(true);
  // Bots and crates belong to the whole room, so one client creates them; if each did, there would
  // be a set per player.
  if (r->IsMasterClient()) {
    if (hasBots_) {
      // The id is the index plus the number of seats, the same sum MakeBotRecords uses, so
      // PrefabFor finds the right record.
      for (std::size_t i = 0; i < bNames_.size(); ++i) SpawnBot(static_cast<int>(i) + r->MaxPlayers(), true);
    }
    SpawnCrates();
  }
}

void GameManager::CheckIfAllPlayersReady() {
  // Once the countdown is known there is nothing left to check, which also keeps a late call from
  // moving its end.
  if (isGameOver_ || startingCountdownStarted_) return;
  net::RoomService* r = Room();
  if (r == nullptr || !r->InRoom()) return;
  std::vector<int> markers;
  for (const net::Player& player : r->Players())
    markers.push_back(IntOf(player.customProperties, Keys::Score, NotReadyMarker));
  // Each client makes the test but only the master acts on it, so whoever is master at that moment
  // can start the countdown.
  if (AllPlayersReady(markers) && r->IsMasterClient()) StartGamePrepare();
}

void GameManager::StartGamePrepare() {
  // Publishes a moment on the room's clock and not a duration, so clients that receive it at
  // different times still count down to the same instant.
  if (net::RoomService* r = Room())
    r->SetRoomProperties({{Keys::GameStartsIn, bb::GameStartsIn(RoomTime(), preparationTime)}});
}

void GameManager::StartGameTimer() {
  // The master does not set its own clock here; like the others it takes the start from the room's
  // change callback.
  if (net::RoomService* r = Room()) r->SetRoomProperties({{Keys::GameStartTime, RoomTime()}});
}

// Recomputes the clock's elapsed and remaining time from the room's time. Without a map the length
// is 0.
void GameManager::CheckTime() { clock_.Check(RoomTime(), currentMap_ ? currentMap_->gameLength : 0); }

// --- Every frame ---------------------------------------------------------------------------------------

void GameManager::Update() {
  const float frameTime = engine::Time::deltaTime();
  sceneSeconds_ += frameTime;
  if (readinessCheckRunning_ && sceneSeconds_ >= nextReadinessCheck_) {
    // Adds to the planned moment instead of the current one, so the checks keep their rhythm.
    // After a long frame they catch up with one check per frame.
    nextReadinessCheck_ += static_cast<float>(ReadinessCheckInterval);
    CheckIfAllPlayersReady();
  }
  // The readiness check above needs no map, but everything below reads the map, the rules and the
  // room without testing them again.
  if (!currentMap_ || !rules_ || Room() == nullptr) return;
  StepFrame(frameTime);
  // Fed after the step, so the HUD shows this frame's clock and result.
  FeedHud();
}

void GameManager::FeedHud() {
  MatchHud* view = hud.get();
  if (view == nullptr) return;
  // Built anew each frame from the current state, so nothing from an earlier frame lingers in it.
  MatchHudFrame frame;
  frame.mapType = currentMap_->MapType;
  frame.isGameOver = isGameOver_;
  frame.countdownStarted = startingCountdownStarted_;
  frame.countdown = Countdown();
  frame.gameStarted = gameStarted_;
  frame.showTimeLeft = currentMap_->showTimeLeft;
  frame.remainingGameTime = RemainingGameTime();
  frame.elapsedTime = clock_.elapsedTime;
  frame.gameLength = currentMap_->gameLength;
  // A start time of 0 stands for a match clock that has not been started.
  frame.hasStartTime = clock_.startTime != 0;
  for (const auto& ref : playerControllers_) {
    MatchCharacter* c = ref.get();
    if (c == nullptr) continue;
    // Counted before the record is looked up, so a living character without a record still counts
    // but does not appear in the lineup.
    if (!c->IsDead()) ++frame.livingCharacters;
    if (const PlayerInstance* record = GetPlayerInstance(c->PlayerId()))
      frame.lineup.push_back({record->playerName, record->heroType, record->isMine});
  }
  frame.preparationTime = preparationTime;
  // -1 tells the HUD that there is no local character at the moment.
  frame.localMultikill = ourPlayer_ ? ourPlayer_->CurMultikill() : -1;
  frame.scores = GetPlayerList();
  frame.playerRankings = playerRankings_;
  frame.isDraw = IsDraw();
  if (net::RoomService* r = Room(); r && r->LocalPlayer()) frame.localPlayerId = r->LocalPlayer()->actorNumber;
  if (!playerRankings_.empty()) {
    // The rankings hold ids only, so the winner's name is looked up here; it stays unset when no
    // record has that id.
    if (const PlayerInstance* first = GetPlayerInstance(playerRankings_.front()))
      frame.rankedFirstName = first->playerName;
  }
  view->Apply(frame);
}

void GameManager::StepFrame(float frameTime) {
  // Not tested for null, because Update calls this only while there is a room.
  net::RoomService* r = Room();
  if (!isGameOver_) {
    // 1. The countdown ends: the master starts the match clock.
    if (startingCountdownStarted_ && CountdownOver(gameStartsIn_, clock_.startTime, clock_.elapsedTime) &&
        !gameStarted_ && !doneGameStart_) {
      if (r->IsMasterClient()) {
        // gameStarted_ turns true only when the property comes back from the room. Until then this
        // flag keeps the master from writing a new start time every frame.
        doneGameStart_ = true;
        r->SetRoomProperties({{Connector::Keys::started, true}});
        StartGameTimer();
      }
      // Stops the check on each client, not just on the master.
      readinessCheckRunning_ = false;
    }
    // 2. Respawn where the rules bring the dead back.
    if (rules_->Respawns() && dead_) {
      // Holds the moment of the respawn, not of the death; 0 means it is still to be set. A death
      // at room time 50 with a respawnTime of 3 gives 53, so at 51 the wait still shows 2 seconds.
      if (deathTime_ == 0) deathTime_ = RoomTime() + respawnTime;
      curRespawnTime_ = static_cast<float>(deathTime_ - RoomTime());
      if (curRespawnTime_ <= 0) {
        // Both values are cleared before the spawn, so the next death starts a new wait.
        dead_ = false;
        deathTime_ = 0;
        Spawn(false);
      }
    }
    // 3. The clock; 4. the zone.
    CheckTime();
    // Needs the remaining time that the clock has just worked out.
    if (rules_->HasDeadZone()) RunZone(frameTime);
  }
  // 5-7. Counts, the end test and the rankings. A master whose own match is over (dead on a battle-royale
  // map) still publishes the rankings while another human lives, or the survivors would wait for them
  // forever; for bots alone it publishes none.
  const std::vector<CharacterStatus> statuses = Statuses();
  const CharacterCounts counts = CountCharacters(statuses);
  // Set once and kept: characters that disappear later must not make the match look as if it had
  // not begun.
  if (r->InRoom() && bb::AllPlayersSpawned(counts, r->PlayerCount())) allPlayersSpawned_ = true;
  CharacterCounts endCounts = counts;
  // With the local human on a bot's seat there may be no living human in the counts, which would
  // end the match at once. Every living character therefore counts as one.
  if (localHumanIsBotSeat) endCounts.livingHumans = endCounts.living;
  MatchSnapshot snapshot{endCounts,          allPlayersSpawned_,         gameStarted_, false,
                         clock_.elapsedTime, currentMap_->gameLength};
  const bool rankingsArrived = !playerRankings_.empty();
  // For the same reason a death on a bot's seat does not end this client's match.
  const bool deathEnds = dead_ && !localHumanIsBotSeat;
  // On a master whose own match is over, one other living human is enough to keep this true.
  const bool someoneToTell = !rules_->IsGameOver(rankingsArrived, deathEnds) || counts.livingHumans > 0;
  // Stops as soon as the rankings have come back from the room; until then the call repeats and
  // PublishRankings limits how often it writes.
  if (!rankingsArrived && someoneToTell && r->InRoom() && r->IsMasterClient() && rules_->MatchOver(snapshot))
    PublishRankings();
  // 8. Game over; 9. the finishing rank.
  if (!isGameOver_) {
    isGameOver_ = rules_->IsGameOver(rankingsArrived, deathEnds);
    // Has to run in the same frame that sets isGameOver_, because this block is not entered again
    // afterwards.
    DecideFinishingRank();
  }
}

void GameManager::RunZone(float frameTime) {
  AcidCircle* acid = currentMap_->acidCircle.get();
  if (acid == nullptr || !zone_) return;
  // Returns before Advance, so the first step's pause begins only when the match time has run out.
  if (!ZoneActive(gameStarted_, clock_.remainingTime)) {
    if (acid->IsVisible()) acid->SetVisible(false);
    return;
  }
  if (!acid->IsVisible()) acid->SetVisible(true);
  DeadZoneFrame frame = zone_->Advance(frameTime);
  deadZoneTimer_ = zone_->StepTimer();
  // The step is copied to the map, so code that holds only the map can read it.
  currentMap_->currentDeadZoneStep = zone_->CurrentStep();
  // The side is set only in frames in which the zone shrinks, so the panels are not laid out again
  // during a pause.
  if (frame.side) acid->SetAcidHoleSize({*frame.side, *frame.side, *frame.side});
  if (frame.hint) SetHint(*frame.hint, frame.showHint);
}

void GameManager::SetHint(const std::string& text, bool show) {
  MatchHud* view = hud.get();
  if (view == nullptr) return;
  view->SetHint(text);
  // Only ever turns the hint on. Text that comes without the flag, as during a shrink, leaves the
  // visibility as it was.
  if (show) view->SetHintVisible(true);
}

std::vector<CharacterStatus> GameManager::Statuses() const {
  std::vector<CharacterStatus> statuses;
  statuses.reserve(playerControllers_.size());
  for (const auto& ref : playerControllers_) {
    MatchCharacter* c = ref.get();
    // A character whose object is gone still yields an entry, so the number of characters does not
    // fall and the end test can weigh it as gone.
    statuses.push_back(c ? CharacterStatus{true, c->IsDead(), c->IsBot()} : CharacterStatus{false, false, false});
  }
  return statuses;
}

void GameManager::PublishRankings() {
  net::RoomService* r = Room();
  const double now = RoomTime();
  const double roundTrip = r->PingMs() / 1000.0;
  // A negative time means nothing has been written yet. With a ping of 250 ms the next write waits
  // 0.25 seconds; with 40 ms the minimum of 0.1 applies.
  if (lastRankingWrite_ >= 0 && now - lastRankingWrite_ < std::max(roundTrip, MinRankingRepeatSeconds)) return;
  lastRankingWrite_ = now;
  MatchRanking ranking = rules_->Rank(GetPlayerList());
  // The master knows the result at once; the other clients read it from the room when the rankings
  // arrive.
  DrawFlag() = ranking.isDraw;
  std::vector<std::int32_t> ids(ranking.rankings.begin(), ranking.rankings.end());
  // Both go in one write, because a receiver looks at the draw value at the moment the rankings
  // change.
  r->SetRoomProperties({{Keys::Rankings, std::move(ids)}, {Keys::Draw, ranking.isDraw}});
  r->SetVisible(false);
  ++rankingWrites_;
}

void GameManager::DecideFinishingRank() {
  if (finishingRank_.Decided()) return;
  net::RoomService* r = Room();
  const net::Player* local = r ? r->LocalPlayer() : nullptr;
  // Nothing is decided without a local player, so the next frame can try again.
  if (local == nullptr) return;
  // Used only when no rankings have arrived: a local human who dies while three others live
  // finishes fourth.
  int living = 0;
  for (const auto& ref : playerControllers_) {
    if (ref && !ref->IsDead()) ++living;
  }
  std::optional<int> rank = finishingRank_.Decide(playerRankings_, local->actorNumber, dead_, living);
  // A rank comes back only from the deciding call, so the reward, the save and the events below
  // happen once per match.
  if (!rank) return;
  PlayerModel& profile = PlayerModel::Instance();
  MatchRewardResult result;
  try {
    const std::shared_ptr<ProtoData> data = ProtoData::Instance();
    if (!data) throw std::runtime_error("no game data");
    result = ApplyMatchResult(profile, *data, *rank, heroAndLevel_);
  } catch (const std::exception& e) {
    engine::Log::Error(Log, "no trophies for rank {}: {}", *rank, e.what());
    // If the reward cannot be worked out, the payload is filled from the profile as it stands, so
    // the result is still reported and the rank still reaches the menu.
    result.payload = {profile.MatchesPlayed, profile.Trophies, heroAndLevel_, *rank};
  }
  trophyGain_ = result.trophyAmount;
  DataCarrier::matchPosition = *rank;
  DataCarrier::trophyAmount = result.trophyAmount;
  // Saved after the result has been applied to the profile and before anyone is told about it.
  PlayerModel::Save();
  Analytics::Send(AnalyticsEvents::MatchResult, result.payload);
  engine::Log::Info(Log, "finished {} of the match: {:+} trophies, {} now", *rank, result.trophyAmount,
                    profile.Trophies);
  // Comes last, so listeners find the profile and the carrier already up to date.
  onFinishingRank.Invoke(*rank, result.trophyAmount);
}

// --- Records -------------------------------------------------------------------------------------------

PlayerInstance* GameManager::GetPlayerInstance(int playerID) { return FindPlayer(players_, bots_, hasBots_, playerID); }

PlayerInstance* GameManager::GetPlayerInstance(const std::string& playerName) {
  return FindPlayer(players_, bots_, hasBots_, playerName);
}

// A character knows only its id, so the name is matched through the record with the same id.
// Characters without a record cannot be found this way.
MatchCharacter* GameManager::GetPlayerControllerOfPlayer(const std::string& name) const {
  for (const auto& ref : playerControllers_) {
    MatchCharacter* c = ref.get();
    if (c == nullptr) continue;
    auto named = [&](const std::vector<PlayerInstance>& records) {
      return std::any_of(records.begin(), records.end(),
                         [&](const PlayerInstance& p) { return p.playerID == c->PlayerId() && p.playerName == name; });
    };
    if (named(players_) || (hasBots_ && named(bots_))) return c;
  }
  return nullptr;
}

MatchCharacter* GameManager::GetPlayerControllerOfPlayer(const PlayerInstance& player) const {
  for (const auto& ref : playerControllers_) {
    if (MatchCharacter* c = ref.get(); c && c->PlayerId() == player.playerID) return c;
  }
  return nullptr;
}

// Returns copies, humans first and then bots; changing them does not change the match's records.
std::vector<PlayerInstance> GameManager::GetPlayerList() const {
  std::vector<PlayerInstance> list = players_;
  if (hasBots_) list.insert(list.end(), bots_.begin(), bots_.end());
  return list;
}

std::vector<PlayerInstance> GameManager::SortPlayersByScore() const {
  std::vector<PlayerInstance> list = GetPlayerList();
  MatchRanking ranking = RankByScore(list);
  // Although the method is const, it overwrites the draw flag of the whole process, so the latest
  // sort decides what IsDraw says.
  DrawFlag() = ranking.isDraw;
  std::vector<PlayerInstance> sorted;
  // Walks the ranking and picks the record for each id, so the copies come out in ranked order and
  // an id without a record is skipped.
  for (int id : ranking.rankings) {
    for (const PlayerInstance& p : list) {
      if (p.playerID == id) sorted.push_back(p);
    }
  }
  return sorted;
}

std::vector<PlayerInstance> GameManager::SortPlayersForBattleRoyale() const {
  std::vector<PlayerInstance> list = GetPlayerList();
  MatchRanking ranking = RankForBattleRoyale(list);
  // Replaces the flag just as SortPlayersByScore does, here by the battle-royale ranking.
  DrawFlag() = ranking.isDraw;
  std::vector<PlayerInstance> sorted;
  for (int id : ranking.rankings) {
    for (const PlayerInstance& p : list) {
      if (p.playerID == id) sorted.push_back(p);
    }
  }
  return sorted;
}

void GameManager::AddCharacter(MatchCharacter& character) {
  // A character whose object is gone stays in the list as a gone one: the end test counts it.
  for (const auto& ref : playerControllers_) {
    // Compared by address, so adding the same character twice leaves one entry and it is not
    // counted double.
    if (ref.get() == &character) return;
  }
  playerControllers_.emplace_back(&character);
}

// --- Spawning ------------------------------------------------------------------------------------------

std::string GameManager::PrefabFor(int playerId) {
  // With no heroPrefab function set, everyone gets the one configured prefab. With one, a player
  // without a record is treated as hero 0.
  if (!heroPrefab) return playerPrefab;
  const PlayerInstance* record = GetPlayerInstance(playerId);
  return heroPrefab(record ? static_cast<int>(record->heroType) : 0);
}

// Null when the index lies outside the list, which includes having no control sets.
shooter::ControlSet* GameManager::ActiveControls() const {
  if (CurrentControlsManagerIndex < 0 || CurrentControlsManagerIndex >= static_cast<int>(controlsManagers.size()))
    return nullptr;
  return controlsManagers[static_cast<std::size_t>(CurrentControlsManagerIndex)].get();
}

engine::GameObject* GameManager::Spawn(bool isInitial) {
  MatchContext* c = context.get();
  net::RoomService* r = Room();
  if (c == nullptr || r == nullptr || !r->InRoom() || !currentMap_ || currentMap_->playerSpawnPoints.empty())
    return nullptr;
  std::vector<int> actors;
  for (const net::Player& player : r->Players()) actors.push_back(player.actorNumber);
  // The rules get every actor in the room and the shared spawn order, which lets them place this
  // player relative to the others.
  HumanSpawn spawn{isInitial, c->LocalActor(), actors, rngSPawnPointIndex_,
                   static_cast<int>(currentMap_->playerSpawnPoints.size())};
  // The rules must answer with an index below the number of points they were given; it is used as
  // it comes.
  const int index = rules_->HumanSpawnPoint(spawn, &DrawRange);
  const engine::Vec3 point = currentMap_->playerSpawnPoints[static_cast<std::size_t>(index)];
  // Destroyed before the new one is created, so a player does not have two characters at once. The
  // old one's entry stays in playerControllers_ as a gone character.
  if (MatchCharacter* previous = ourPlayer_.get()) c->Destroy(previous->gameObject());
  const std::string prefab = PrefabFor(c->LocalActor());
  // The data holds a 0 and the chosen hat, whereas SpawnBot sends the bot's id alone.
  engine::GameObject* object =
      c->Instantiate(prefab, point, 0, {std::int32_t{0}, std::int32_t{DataCarrier::chosenHat}});
  if (object == nullptr) {
    engine::Log::Error(Log, "cannot spawn the local character ({})", prefab);
    return nullptr;
  }
  // An object without a MatchCharacter is still returned, but it is neither tracked nor counted.
  if (auto* character = object->GetComponent<MatchCharacter>()) {
    ourPlayer_ = character;
    character->SpawnAt(point);
    AddCharacter(*character);
  }
  return object;
}

// bot is the player id, seats included, and not the index in the bot arrays. Clients other than
// the master get null.
engine::GameObject* GameManager::SpawnBot(int bot, bool isInitial) {
  MatchContext* c = context.get();
  net::RoomService* r = Room();
  if (c == nullptr || r == nullptr || !r->IsMasterClient() || !currentMap_ || currentMap_->playerSpawnPoints.empty())
    return nullptr;
  BotSpawn spawn{isInitial,           bot,
                 r->PlayerCount(),    r->MaxPlayers(),
                 rngSPawnPointIndex_, static_cast<int>(currentMap_->playerSpawnPoints.size())};
  const int index = rules_->BotSpawnPoint(spawn, &DrawRange);
  const engine::Vec3 point = currentMap_->playerSpawnPoints[static_cast<std::size_t>(index)];
  engine::GameObject* object = c->InstantiateRoomObject(PrefabFor(bot), point, 0, {std::int32_t{bot}});
  if (object == nullptr) return nullptr;
  if (auto* character = object->GetComponent<MatchCharacter>()) {
    // Set before the bot is placed, so a match with the AI switched off has no bot acting from its
    // first moment.
    character->SetDisableAi(disableAi_);
    character->SpawnAt(point);
    AddCharacter(*character);
  }
  return object;
}

void GameManager::SpawnCrates() {
  MatchContext* c = context.get();
  if (c == nullptr || !c->IsMasterClient() || !currentMap_) return;
  // A newly seeded draw each match: the crates stand elsewhere every time.
  const auto seed = static_cast<std::uint32_t>(engine::Random::Range(0, 2147483647));
  // The bb:: picks the free function, which the member of the same name would otherwise hide.
  bb::SpawnCrates(*c, currentMap_->powerUpCrateSpawnPoints, currentMap_->powerUpCrateSpawnAmount, seed);
}

engine::GameObject* GameManager::SpawnPowerUp(engine::Vec3 position) {
  MatchContext* c = context.get();
  if (c == nullptr) return nullptr;
  return c->InstantiateRoomObject(pickupPrefab, position, 0, {std::int32_t{0}, std::int32_t{-1}, std::int32_t{0}});
}

// --- Scores --------------------------------------------------------------------------------------------

void GameManager::SomeoneDied(int dying, int killer) {
  PlayerInstance* dyingRecord = GetPlayerInstance(dying);
  PlayerInstance* killerRecord = GetPlayerInstance(killer);
  // A death without a known killer is still scored; the killer is then passed as null.
  if (dyingRecord) ScoreDeath(*dyingRecord, killerRecord, *this);
  MatchContext* c = context.get();
  // Only the local human's own death sets this. StepFrame reads it to start the respawn wait, to
  // end the match where the rules say so, and to decide the rank.
  if (c && dying == c->LocalActor() && dyingRecord && !dyingRecord->isBot) dead_ = true;
  // A killer the records do not know (a character of a player who left) is shown as the dying one's own end.
  if (MatchHud* view = hud.get(); view && dyingRecord)
    view->SomeoneKilledSomeone(*dyingRecord, killerRecord ? *killerRecord : *dyingRecord,
                               ourPlayer_ ? std::max(0, ourPlayer_->CurMultikill()) : 0);
}

void GameManager::AddScore(PlayerInstance& player, int kill, int death, int others) {
  // This manager goes along with the change, unlike the SetStats calls in the room callbacks,
  // which only copy scores the room already holds.
  player.AddStats(kill, death, others, this);
}

void GameManager::UpdateBotStats() {
  net::RoomService* r = Room();
  if (r == nullptr || !r->IsMasterClient()) return;
  // The array covers all bots in the order of their records, because receivers assign scores by
  // position. One bot's kill therefore writes the whole array.
  bScores_ = BotScores(bots_);
  r->SetRoomProperties({{Connector::Keys::botScores, bScores_}});
}

void GameManager::WritePlayerStats(int actorNumber, const StatsUpload& stats) {
  net::RoomService* r = Room();
  if (r == nullptr || stats.Empty()) return;
  net::Properties changes;
  // Only the values that are set go into the write, so an upload of a kill does not carry the
  // deaths along.
  if (stats.kills) changes["kills"] = std::int32_t{*stats.kills};
  if (stats.deaths) changes["deaths"] = std::int32_t{*stats.deaths};
  if (stats.otherScore) changes["otherScore"] = std::int32_t{*stats.otherScore};
  r->SetPlayerProperties(actorNumber, changes);
}

// --- Actions -------------------------------------------------------------------------------------------

void GameManager::DoEmote(int id) {
  MatchCharacter* player = ourPlayer_.get();
  MatchContext* c = context.get();
  // A dead or absent character sends nothing.
  if (player == nullptr || player->IsDead() || c == nullptr) return;
  c->SendCall(player->gameObject(), "Emote", net::CallTarget::All, {std::int32_t{id}});
}

void GameManager::QuitMatch() {
  if (MetaAudioManager* audio = MetaAudioManager::instance()) audio->PlaySFX(AudioClipType::UIClick);
  net::RoomService* r = Room();
  if (r && r->InRoom()) {
    // The scene is not changed here: OnLeftRoom does that once the room has been left. Without a
    // room no such callback would come, hence the direct call below.
    r->LeaveRoom(true);
  } else {
    LeaveToMenu();
  }
}

void GameManager::OwnerDestructibleHit(engine::Vec3 pos, engine::Vec2 hitSize, CutShape shape) {
  MatchContext* c = context.get();
  // The shape travels as a number and DestructibleHitRpc turns it back into a stamp, so the
  // numbering has to agree between all clients in a room.
  const int wireShape = static_cast<int>(shape);
  if (c == nullptr ||
      !c->SendCall(gameObject(), DestructibleHitRpcName, net::CallTarget::AllBuffered, {pos, hitSize, wireShape})) {
    // Without a room the cut is this client's alone.
    DestructibleHitRpc(pos, hitSize, wireShape);
  }
}

void GameManager::DestructibleHitRpc(engine::Vec3 hitPos, engine::Vec2 hitSize, int shape) {
  const engine::TerrainStamp* stamp = StampOf(shape);
  // A number without a stamp is dropped before it is counted, so terrainCuts_ counts only cuts of
  // a known shape.
  if (stamp == nullptr) return;
  ++terrainCuts_;
  GameMap* map = currentMap_.get();
  if (map == nullptr) return;
  // This match's own map: with several clients in one scene each cuts its own terrain once.
  for (const auto& piece : map->terrain)
    if (piece) piece->QueueCut({{hitPos.x, hitPos.y}, hitSize, stamp});
}

void GameManager::ChangeControlScheme() {
  if (controlsManagers.empty()) return;
  ++CurrentControlsManagerIndex;
  // Steps on first and then wraps: with three sets, index 2 becomes 3 and returns to 0.
  if (CurrentControlsManagerIndex >= static_cast<int>(controlsManagers.size())) CurrentControlsManagerIndex = 0;
  // All sets are switched off before one is switched on, so two of them do not take input
  // together.
  for (const auto& set : controlsManagers) {
    if (set) set->gameObject().SetActive(false);
  }
  if (auto* set = controlsManagers[static_cast<std::size_t>(CurrentControlsManagerIndex)].get())
    set->gameObject().SetActive(true);
}

// --- Room callbacks ------------------------------------------------------------------------------------

void GameManager::OnRoomPropertiesChanged(const net::Properties& changed) {
  net::RoomService* r = Room();
  if (r == nullptr) return;
  // props is the room's full state, while changed holds only what this update touched. The second
  // decides what to do, and arrays are read from the first.
  const net::Properties& props = r->RoomProperties();
  if (changed.contains(std::string_view(Connector::Keys::started)))
    gameStarted_ = BoolOf(props, Connector::Keys::started);
  if (auto value = DoubleOf(changed, Keys::GameStartsIn)) {
    // This is what starts the countdown on each client, whether or not it is the master.
    startingCountdownStarted_ = true;
    gameStartsIn_ = *value;
  }
  if (auto value = DoubleOf(changed, Keys::GameStartTime)) {
    clock_.startTime = *value;
    // Run at once, so the elapsed and remaining times fit the new start before the next frame
    // reads them.
    CheckTime();
  }
  if (changed.contains(std::string_view(Keys::Rankings))) {
    // A non-empty list is what StepFrame takes as the sign that the final rankings have arrived.
    playerRankings_ = IntsOf(props, Keys::Rankings);
    DrawFlag() = BoolOf(props, Keys::Draw);
  }
  // One changed key is enough to read all the arrays again; the break keeps an update with several
  // of these keys from doing the work repeatedly.
  for (const char* key : {Connector::Keys::botNames, Connector::Keys::botScores, Connector::Keys::botHeroTypes,
                          Connector::Keys::botLevels, Connector::Keys::botAiProfiles}) {
    if (changed.contains(std::string_view(key))) {
      hasBots_ = props.contains(std::string_view(Connector::Keys::botNames));
      ReadBotArrays();
      BuildBotRecords();
      break;
    }
  }
  if (changed.contains(std::string_view(Connector::Keys::randomSpawnPoints))) {
    rngSPawnPointIndex_ = IntsOf(props, Connector::Keys::randomSpawnPoints);
    // The records are built anew, as in Awake, now that the order is known.
    BuildHumanRecords(true);
  }
}

void GameManager::OnPlayerPropertiesChanged(const net::Player& player, const net::Properties& /*changed*/) {
  if (PlayerInstance* record = GetPlayerInstance(player.nickname)) {
    // Sets the totals without uploading them: they came from the room, and sending them back would
    // set off another change.
    record->SetStats(IntOf(player.customProperties, "kills"), IntOf(player.customProperties, "deaths"),
                     IntOf(player.customProperties, "otherScore"));
  }
}

void GameManager::OnPlayerNicknameChanged(const net::Player& player, std::string_view previousNickname) {
  for (PlayerInstance& record : players_) {
    // The old name is replaced in the record because OnPlayerPropertiesChanged finds records by
    // nickname; with a stale name the player's scores would no longer arrive.
    if (record.roomActorNumber == player.actorNumber && record.playerName == previousNickname)
      record.playerName = player.nickname;
  }
}

void GameManager::OnMasterClientSwitched(const net::Player& /*newMaster*/) {
  net::RoomService* r = Room();
  if (r == nullptr || !r->IsMasterClient()) return;
  // With a start time in the room the match clock already runs, and the new master has only to
  // carry on.
  if (r->RoomProperties().contains(std::string_view(Keys::GameStartTime))) return;
  // The old master left before the match clock ran: the new one starts it now, what was left of the
  // countdown skipped. "started" goes with it, or a timed match would never reach its end test.
  doneGameStart_ = true;
  readinessCheckRunning_ = false;
  r->SetRoomProperties({{Connector::Keys::started, true}, {Keys::GameStartTime, RoomTime()}});
}

// A refresh and not a rebuild, so the records of those already playing are kept.
void GameManager::OnPlayerEntered(const net::Player& /*player*/) { BuildHumanRecords(false); }

void GameManager::OnPlayerLeft(const net::Player& player) {
  net::RoomService* r = Room();
  if (r == nullptr) return;
  std::vector<net::Player> remaining = r->Players();
  const bool masterRemains =
      std::any_of(remaining.begin(), remaining.end(), [](const net::Player& p) { return p.isMaster; });
  // If no remaining player is the master, the first in the list is named, since without one nobody
  // would write the clock or the rankings.
  if (!masterRemains && !remaining.empty()) r->SetMasterClient(remaining.front().actorNumber);
  // Built anew, so the record of the player who left disappears from the lists and the rankings.
  BuildHumanRecords(true);
  if (MatchHud* view = hud.get()) {
    const HudMessage message = LeftMessage(player.nickname);
    view->DisplayMessage(message.text, message.type);
  }
  engine::Log::Info(Log, "{} left the match", player.nickname);
  if (hasBots_) BuildBotRecords();
}

void GameManager::OnLeftRoom() {
  // A chosen exit needs no explanation, so a message left from earlier is removed before the menu
  // shows.
  DataCarrier::message.clear();
  LeaveToMenu();
}

void GameManager::OnDisconnected(std::string_view /*reason*/) {
  DataCarrier::disconnected = true;
  DataCarrier::message = DisconnectedMessage;
  LeaveToMenu();
}

void GameManager::LeaveToMenu() {
  // Leaving and losing the connection can both be reported for one exit; only the first loads a
  // scene.
  if (leaving_) return;
  leaving_ = true;
  std::string scene = MenuScene;
  // Tries the menu scene, then the fallback, and only when that is empty the first scene of the
  // active configuration.
  if (!engine::SceneManager::Has(scene)) {
    scene = fallbackScene;
    if (scene.empty()) {
      try {
        scene = EnvironmentConfigurationManager::Instance().ActiveConfiguration().FirstScene;
      } catch (const std::exception& e) {
        engine::Log::Error(Log, "no scene to go back to: {}", e.what());
      }
    }
  }
  // Tested again because the name may now come from one of the other two sources.
  if (scene.empty() || !engine::SceneManager::Has(scene)) {
    engine::Log::Warning(Log, "no scene '{}' to go back to", scene);
    return;
  }
  DataCarrier::LoadScene(scene);
}

void GameManager::OnDestroy() {
  // Removed from the list first, so Instance and For no longer hand out a manager that is going
  // away.
  std::erase(Live(), this);
  // The service would otherwise go on calling an object that has been destroyed.
  if (attached_ && attachedRoom_ != nullptr) attachedRoom_->RemoveCallbacks(this);
  attached_ = false;
  attachedRoom_ = nullptr;
}

}  // namespace bb
