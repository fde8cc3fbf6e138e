#include "BotMatchRunner.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/ProtoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/GameManager.h"
#include "meta/PlayerModel.h"
#include "net/client/RoomClient.h"
#include "net/embedded/EmbeddedServer.h"
#include "net/engine/NetworkSystem.h"
#include "scenes/QuickMatch.h"
#include "startup/DataCarrier.h"
#include "startup/StartupSettings.h"

namespace bb {
namespace {

constexpr const char* Log = "BotMatch";
constexpr const char* SeatScene = "BotMatchSeat";
// The seven bot seats take entries 0 to 6 of the profile set; the local seat asks for the next one, which
// the set does not have, so it gets a random entry of the set, as a bot past the list would.
constexpr int LocalSeatIndex = 7;
// Start-up, room, map and countdown take a few seconds; a minute of frames without a match clock is a fault.
constexpr long MaxSetupFrames = 60 * 60;

struct RunState {
  BotMatchOptions options;
  BotMatchResult* result = nullptr;
  int localProfile = 0;
};

RunState& State() {
  static RunState state;
  return state;
}

std::string HeroName(HeroType hero) {
  auto name = EnumTraits<HeroType>::Describe().NameOf(static_cast<std::int32_t>(hero));
  return name ? std::string(*name) : std::to_string(static_cast<int>(hero));
}

// Watches the match and ends the application when its rankings are out (or at the time limit).
class BotMatchWatcher : public engine::Component {
 public:
  void Update() override {
    if (done_) return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || manager->CurrentMap() == nullptr) return;
    BotMatchResult& result = *State().result;
    result.matchSeconds = manager->GameStarted() ? manager->TimeElapsed() : 0;
    const bool ranked = manager->IsGameOver() && !manager->PlayerRankings().empty();
    if (!ranked && result.matchSeconds < State().options.matchTimeLimit) return;
    done_ = true;
    result.finished = ranked;
    result.draw = ranked && GameManager::IsDraw();
    std::vector<PlayerInstance> players = manager->GetPlayerList();
    std::vector<int> order = manager->PlayerRankings();
    if (!ranked) {
      MatchRanking ranking = manager->Rules()->Rank(players);
      order.assign(ranking.rankings.begin(), ranking.rankings.end());
    }
    for (int id : order) {
      const PlayerInstance* p = manager->GetPlayerInstance(id);
      if (p == nullptr) continue;
      result.ranking.push_back(
          {p->playerName, HeroName(p->heroType), p->isBot ? p->aiProfileId : State().localProfile, p->kills, p->deaths});
    }
    engine::Application::Current().Quit();
  }

 private:
  bool done_ = false;
};

// After the start-up: the local seat takes a bot's profile, hero and level, then the quick match plays.
void BuildSeatScene() {
  RunState& state = State();
  PlayerModel& profile = PlayerModel::Instance();
  profile.Trophies = state.options.trophies;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data) {
    engine::Log::Error(Log, "no game data");
    engine::Application::Current().Quit();
    return;
  }
  const HollinAIProfile& seat = data->GetHollinAIProfile(data->GetHollinAiProfileId(profile.Trophies, LocalSeatIndex));
  state.localProfile = seat.AiProfileId;
  HeroType hero = static_cast<HeroType>(engine::Random::Range(0, 3));
  if (seat.DefineHeroType) hero = seat.HeroType;
  bool found = false;
  for (PlayerModel::HeroModel& h : profile.HeroModels) {
    h.Selected = h.HeroType == hero;
    if (!h.Selected) continue;
    found = true;
    h.Unlocked = true;
    h.Level = seat.HeroLevel;
  }
  if (!found) profile.HeroModels.push_back({hero, seat.HeroLevel, 0, true, true, true});
  PlayerModel::Save();

  QuickMatchOptions quick;
  quick.map = state.options.map;
  quick.quitAtEnd = false;
  quick.printResult = false;
  quick.autopilot = true;
  quick.autopilotProfile = seat.AiProfileId;
  quick.localHumanIsBotSeat = true;
  quick.roomOfOwn = true;  // the trophy count only picks the bots' profiles: nobody else is looked for
  RegisterQuickMatch(quick);
  auto& watcher = engine::GameObject::Create("BotMatchWatcher").AddComponent<BotMatchWatcher>();
  engine::GameObject::DontDestroyOnLoad(watcher.gameObject());
  engine::SceneManager::LoadScene("QuickMatch");
}

// The embedded room server and the client on it, as the game sets them up for a player alone. Members go
// in reverse: the client disconnects before the server stops.
class EmbeddedRoom {
 public:
  EmbeddedRoom(engine::Application& app, std::uint64_t seed) : app_(app) {
    net::ConnectSettings settings;
    const bool resolved = net::ResolveRoomServer("", app.clock(), embedded_, settings, {}, seed);
    if (!embedded_) throw std::runtime_error("the embedded room server did not start");
    client_ = std::make_unique<net::RoomClient>(app.clock(), embedded_->CreateClientTransport());
    app_.AddSystem(embedded_.get());
    if (resolved) client_->SetAppSettings(settings);
    network_ = std::make_unique<net::NetworkSystem>(*client_);
    app_.AddSystem(network_.get());
  }
  ~EmbeddedRoom() {
    // Objects kept across scenes (the connector) leave the room while its client still lives.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app_.world().Objects()))
      engine::GameObject::Destroy(*object);
    app_.world().FlushDestroyed();
    app_.RemoveSystem(network_.get());
    app_.RemoveSystem(embedded_.get());
  }
  EmbeddedRoom(const EmbeddedRoom&) = delete;
  EmbeddedRoom& operator=(const EmbeddedRoom&) = delete;

 private:
  engine::Application& app_;
  std::unique_ptr<net::EmbeddedServer> embedded_;
  std::unique_ptr<net::RoomClient> client_;
  std::unique_ptr<net::NetworkSystem> network_;
};

}  // namespace

std::string PhaseLine(const PhaseTotals& phases, int matches, double matchSeconds) {
  const double perMatch = matches > 0 ? 1000.0 * phases.setupSeconds / matches : 0;
  std::string line = fmt::format("time: set-up {:.0f} ms a match ({} frames)", perMatch,
                                 matches > 0 ? phases.setupFrames / matches : 0);
  double total = 0;
  for (double s : phases.seconds) total += s;
  const double per = matchSeconds > 0 ? 1000.0 / matchSeconds : 0;
  // A three-minute match costs one set-up and 180 seconds of frames at the rate measured.
  line += fmt::format("; a 3-minute match {:.0f} ms; per second of match {:.2f} ms:", perMatch + 180 * total * per,
                      total * per);
  for (std::size_t i = 0; i < phases.seconds.size(); ++i)
    line += fmt::format("{} {} {:.2f}", i == 0 ? "" : ",", engine::ToString(static_cast<engine::FramePhase>(i)),
                        phases.seconds[i] * per);
  return line;
}

void RegisterBotMatchScenes() {
  RegisterStartupScenes({"", false, SeatScene});
  engine::SceneManager::Register(SeatScene, BuildSeatScene);
}

BotMatchResult RunBotMatch(const BotMatchOptions& options, int index, const std::filesystem::path& dataFolder,
                           PhaseTotals& phases) {
  BotMatchResult result;
  result.index = index;
  result.map = options.map;
  RunState& state = State();
  state.options = options;
  state.result = &result;
  // Each match starts from nothing: a fresh profile in a fresh store, the carried values reset.
  setenv("BURROW_DATA_DIR", dataFolder.c_str(), 1);
  PlayerModel::ClearInstance();
  DataCarrier::matchPosition = -1;
  DataCarrier::comingFromMatch = false;
  DataCarrier::trophyAmount = 0;
  DataCarrier::chosenHat = -1;
  const std::uint32_t seed = MatchSeed(options.seed, index);
  engine::Random::Seed(seed);

  engine::ApplicationConfig config;
  config.fast = true;
  config.headless = true;
  config.createWindow = false;
  config.firstScene = "ProtoLoader";
  {
    engine::Application app(config);
    engine::PhysicsWorld physics(&app);
    EmbeddedRoom room(app, seed + 1ull);
    long setupFrames = 0;
    while (app.Step()) {
      const engine::FrameTimings& t = app.lastFrameTimings();
      GameManager* manager = GameManager::Instance();
      if (manager == nullptr || !manager->GameStarted()) {
        phases.setupSeconds += t.total;
        ++phases.setupFrames;
        // A match that never starts (no such map, no game data) is given up, not waited for.
        if (++setupFrames > MaxSetupFrames) {
          engine::Log::Error(Log, "the match did not start within {} frames", MaxSetupFrames);
          break;
        }
        continue;
      }
      for (std::size_t i = 0; i < phases.seconds.size(); ++i) phases.seconds[i] += t.seconds[i];
      ++phases.frames;
    }
  }
  PlayerModel::ClearInstance();
  state.result = nullptr;
  return result;
}

}  // namespace bb
