#include "scenes/QuickMatch.h"

#include <cstdio>
#include <limits>

#include "data/ProtoData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "match/GameManager.h"
#include "matchmaking/Connector.h"
#include "matchmaking/MapPoolScriptable.h"
#include "matchmaking/MatchmakingRule.h"
#include "matchmaking/RandomNameGenerator.h"
#include "meta/PlayerModel.h"
#include "scenes/MatchScene.h"
#include "startup/DataCarrier.h"

namespace bb {
namespace {

constexpr const char* Log = "QuickMatch";
constexpr float DefaultMatchMakingTime = 10;

QuickMatchOptions& Options() {
  static QuickMatchOptions options;
  return options;
}

// The forced map as a pool every trophy count draws from.
const MapPoolScriptable& ForcedPool(const std::string& map) {
  static MapPoolScriptable pool;
  pool.MapPools = {MapPoolLine{0, {map}}};
  return pool;
}

// The one line and the quit, once the rank of this client is known.
struct ResultReporter : engine::Component {
  std::string map;
  int trophiesBefore = 0;
  bool quitAtEnd = true;
  bool listening = false;
  bool done = false;
  void Update() override {
    if (done) return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    if (!listening) {
      listening = true;
      manager->onFinishingRank.AddListener([this](int rank, int) { Report(rank); });
    }
  }
  void Report(int rank) {
    if (done) return;
    done = true;
    std::string line = QuickMatchResultLine(map, rank, trophiesBefore, PlayerModel::Instance().Trophies);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
    if (quitAtEnd && engine::Application::HasCurrent()) engine::Application::Current().Quit();
  }
};

}  // namespace

std::string QuickMatchResultLine(const std::string& map, int rank, int trophiesBefore, int trophiesAfter) {
  return "quick-match: map " + map + " rank " + std::to_string(rank) + " trophies " + std::to_string(trophiesBefore) +
         " -> " + std::to_string(trophiesAfter);
}

bool SelectHeroForMatch(const std::string& heroName) {
  std::optional<std::int32_t> value = EnumTraits<HeroType>::Describe().FromName(heroName);
  if (!value) {
    engine::Log::Error(Log, "no hero named '{}'", heroName);
    return false;
  }
  PlayerModel& profile = PlayerModel::Instance();
  PlayerModel::HeroModel* hero = profile.FindHero(static_cast<HeroType>(*value));
  if (hero == nullptr || !hero->Unlocked) {
    engine::Log::Error(Log, "hero '{}' is not unlocked in this profile", heroName);
    return false;
  }
  for (PlayerModel::HeroModel& h : profile.HeroModels) h.Selected = false;
  hero->Selected = true;
  DataCarrier::chosenCharacter = hero->HeroType;
  DataCarrier::chosenCharacterLevel = hero->Level;
  PlayerModel::Save();
  return true;
}

void QuickMatchDriver::Start() {
  PlayerModel& profile = PlayerModel::Instance();
  if (!options.hero.empty()) SelectHeroForMatch(options.hero);
  for (const PlayerModel::HeroModel& hero : profile.HeroModels) {
    if (hero.Selected) {
      DataCarrier::chosenCharacter = hero.HeroType;
      DataCarrier::chosenCharacterLevel = hero.Level;
    }
  }
  trophiesBefore_ = profile.Trophies;
  Connector& connector = Connector::EnsureExists();
  // The match tells humans apart by nickname: without the menu's naming, the profile's name or a drawn one.
  if (net::RoomService* service = net::MainRoomService(); service && service->Nickname().empty())
    service->SetNickname(profile.PlayerName ? *profile.PlayerName : RandomNameGenerator::GetRandomName());
  if (!options.map.empty()) connector.mapPools = &ForcedPool(options.map);
  engine::GameObject::DontDestroyOnLoad(gameObject());
  if (!options.printResult) return;
  auto& reporter = engine::GameObject::Create("QuickMatchResult").AddComponent<ResultReporter>();
  engine::GameObject::DontDestroyOnLoad(reporter.gameObject());
  reporter.trophiesBefore = trophiesBefore_;
  reporter.quitAtEnd = options.quitAtEnd;
  reporter.map = options.map;
}

void QuickMatchDriver::Update() {
  Connector* connector = Connector::instance();
  net::RoomService* service = connector ? connector->service() : nullptr;
  if (service == nullptr || botsSeated_) return;
  if (!searchStarted_) {
    if (service->State() == net::ClientState::Disconnected && !connectAsked_) {
      connectAsked_ = true;
      service->ConnectUsingSettings(connector->gameVersion);
    }
    if (service->State() != net::ClientState::ConnectedToMaster || !service->IsConnectedAndReady()) return;
    searchStarted_ = true;
    const std::int32_t trophies = PlayerModel::Instance().Trophies;
    const MatchSearch search = options.roomOfOwn
                                   ? connector->StartMatchmaking(trophies, std::numeric_limits<std::int32_t>::max())
                                   : connector->StartMatchmaking(trophies);
    searching_ = search == MatchSearch::SearchForPlayers;
    engine::Log::Info(Log, "{} with {} trophies", searching_ ? "searching for players" : "a room of one's own",
                      trophies);
    return;
  }
  if (!service->InRoom()) return;
  if (const std::string* map = net::Find<std::string>(service->RoomProperties(), Connector::Keys::map)) {
    mapName_ = *map;
    if (auto* reporter = engine::GameObject::FindObjectOfType<ResultReporter>()) reporter->map = mapName_;
  }
  // As the matchmaking screen: a searching player waits the matchmaking time for others before the room's
  // creator seats the bots; a room of one's own is seated at once.
  if (searching_) {
    waited_ += engine::Time::deltaTime();
    float wait = DefaultMatchMakingTime;
    if (auto data = ProtoData::Instance()) wait = data->GetConfig<float>("MatchMakingTime", DefaultMatchMakingTime);
    if (waited_ < wait) return;
    if (!service->IsMasterClient()) return;
  }
  connector->StartCustomGame();
  botsSeated_ = true;
}

void RegisterQuickMatch(const QuickMatchOptions& options) {
  Options() = options;
  MatchSceneOptions match;
  match.mapOverride.clear();  // the forced map travels in the room's "map"
  match.autopilot = options.autopilot;
  match.autopilotProfile = options.autopilotProfile;
  match.localHumanIsBotSeat = options.localHumanIsBotSeat;
  RegisterMatchScene(match);
  engine::SceneManager::Register("QuickMatch", [] {
    engine::GameObject::Create("QuickMatch").AddComponent<QuickMatchDriver>().options = Options();
  });
}

}  // namespace bb
