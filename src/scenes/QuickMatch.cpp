#include "scenes/QuickMatch.h"

#include <algorithm>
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
#include "meta/views/ErrorPopup.h"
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

int& ExitCode() {
  static int code = 0;
  return code;
}

// A human still standing in the match, who may yet see the master's rankings.
bool AHumanStands(const GameManager& manager) {
  for (const auto& ref : manager.PlayerControllers()) {
    if (ref && !ref->IsBot() && !ref->IsDead()) return true;
  }
  return false;
}

// The result lines and the quit: the rank once this client's is known, the rankings once the match is
// decided for the room (a dead player stays and watches, so a dead master still drives the bots and
// publishes the rankings for the humans left), or the lost room once the menu has shown its popup.
struct ResultReporter : engine::Component {
  std::string map;
  int trophiesBefore = 0;
  bool quitAtEnd = true;
  bool listening = false;
  bool ranked = false;
  bool done = false;
  bool roomLost = false;
  std::vector<int> lineup;
  void Update() override {
    if (done) return;
    if (roomLost) {
      // The match went back to the menu, which brings up its popup about the lost connection.
      if (engine::SceneManager::ActiveSceneName() != GameManager::MenuScene) return;
      if (const ErrorPopup* popup = engine::GameObject::FindObjectOfType<ErrorPopup>()) ReportLostRoom(*popup);
      return;
    }
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    if (DataCarrier::disconnected) {
      roomLost = true;
      return;
    }
    if (!listening) {
      listening = true;
      manager->onFinishingRank.AddListener([this](int rank, int) { Report(rank); });
    }
    if (ranked && (!manager->PlayerRankings().empty() || !AHumanStands(*manager))) Finish(manager->PlayerRankings());
  }
  void Report(int rank) {
    if (ranked) return;
    ranked = true;
    // Who played, as this client's match saw them when its rank was decided (before anyone has left).
    if (GameManager* manager = GameManager::Instance()) {
      for (const PlayerInstance& player : manager->Players()) lineup.push_back(player.playerID);
      for (const PlayerInstance& bot : manager->Bots()) lineup.push_back(bot.playerID);
      std::sort(lineup.begin(), lineup.end());
    }
    Print(QuickMatchResultLine(map, rank, trophiesBefore, PlayerModel::Instance().Trophies));
  }
  void Finish(const std::vector<int>& rankings) {
    done = true;
    Print(QuickMatchRankingsLine(lineup, rankings));
    if (quitAtEnd && engine::Application::HasCurrent()) engine::Application::Current().Quit();
  }
  void ReportLostRoom(const ErrorPopup& popup) {
    done = true;
    const engine::Text* message = popup.messageText.get();
    Print("quick-match: lost the room during the match: back in the menu with \"" +
          (message ? message->text : std::string()) + "\"");
    ExitCode() = LostRoomExitCode;
    if (quitAtEnd && engine::Application::HasCurrent()) engine::Application::Current().Quit();
  }
  static void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
};

}  // namespace

std::string QuickMatchResultLine(const std::string& map, int rank, int trophiesBefore, int trophiesAfter) {
  return "quick-match: map " + map + " rank " + std::to_string(rank) + " trophies " + std::to_string(trophiesBefore) +
         " -> " + std::to_string(trophiesAfter);
}

std::string QuickMatchRankingsLine(const std::vector<int>& players, const std::vector<int>& rankings) {
  std::string line = "quick-match: players";
  const auto append = [&line](int id) {
    line += ' ';
    line += std::to_string(id);
  };
  for (int id : players) append(id);
  line += " rankings";
  if (rankings.empty()) return line + " none";
  for (int id : rankings) append(id);
  return line;
}

int QuickMatchExitCode() { return ExitCode(); }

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
  // As the matchmaking screen: no open room to join makes one that other searching players can join.
  connector.CustomOnJoinRadomFailedAction.Listen(*this, [](std::int16_t code, const std::string& message) {
    engine::Log::Info(Log, "no open room ({}: {}), making one", code, message);
    if (Connector* live = Connector::instance()) live->CreateMatchmakingRoom(PlayerModel::Instance().Trophies);
  });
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
  if (service == nullptr || matchBegun_ || gaveUp_) return;
  if (GameManager::Instance() != nullptr) {
    matchBegun_ = true;
    return;
  }
  const net::ClientState state = service->State();
  // A connection attempt of the reconnection loop is no connection yet.
  if (state != net::ClientState::Disconnected && state != net::ClientState::ConnectingToMaster &&
      state != net::ClientState::Disconnecting) {
    connectedOnce_ = true;
    lostAt_.reset();
  } else if (connectedOnce_) {
    WhileDisconnected();
    return;
  }
  if (botsSeated_) return;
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
    if (service->PlayerCount() < options.waitForPlayers && service->PlayerCount() < service->MaxPlayers()) return;
  }
  connector->StartCustomGame();
  botsSeated_ = true;
}

void QuickMatchDriver::WhileDisconnected() {
  if (searchStarted_) engine::Log::Warning(Log, "lost the server before the match; searching again once reconnected");
  // The connector's reconnection loop connects again; the search then starts over from the master server.
  searchStarted_ = botsSeated_ = searching_ = false;
  waited_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (!lostAt_) lostAt_ = now;
  if (std::chrono::duration<float>(now - *lostAt_).count() <= LostServerGiveUpSeconds) return;
  gaveUp_ = true;
  ResultReporter::Print("quick-match: lost the room before the match: \"Check your internet connection.\"");
  ExitCode() = LostRoomExitCode;
  if (options.quitAtEnd && engine::Application::HasCurrent()) engine::Application::Current().Quit();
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
