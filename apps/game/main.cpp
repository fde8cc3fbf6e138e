// The game. Registers the scenes and starts the frame loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameOptions.h"
#include "MatchReport.h"
#include "SceneDigest.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "meta/MainMenuScene.h"
#include "meta/MatchmakingScreen.h"
#include "meta/MetaManager.h"
#include "match/hud/HudGallery.h"
#include "matchmaking/lobby/LobbyScript.h"
#include "meta/gallery/RoadAndHeroesScene.h"
#include "meta/views/MenuViewsScene.h"
#include "net/client/RoomClient.h"
#include "net/embedded/EmbeddedServer.h"
#include "net/engine/NetworkSystem.h"
#include "net/transport/MemoryNetwork.h"
#include "sandbox/SandboxScene.h"
#include "sandbox/WeaponsRangeScene.h"
#include "scenes/CustomGamesScene.h"
#include "scenes/QuickMatch.h"
#include "services/gallery/UiGallery.h"
#include "shooter/ControlsManager.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "startup/StartupSettings.h"
#include "tutorial/TutorialGallery.h"

namespace {

void RegisterScenes(const bb::GameOptions& options) {
  bb::RegisterStartupScenes({options.environment, options.editor, options.quickMatch ? "QuickMatch" : ""});
  bb::RegisterUiGallery();
  bb::RegisterMenuViewsScene();
  bb::RegisterMainMenuScene();
  bb::MetaManager::autoplay = options.autoplay;
  if (options.autoplay) bb::MatchmakingScreen::mapOverride = options.map;
  bb::RegisterRoadAndHeroesScene();
  bb::RegisterCustomGamesScene();
  bb::LobbyScript::Requested() = bb::LobbyScript::Parse(options.lobbyScript);
  shooter::RegisterSandboxScene();
  shooter::RegisterWeaponsRangeScene(options.autoplay);
  bb::HudGalleryOptions hudGallery;
  hudGallery.controls = [](engine::GameObject& canvas) -> shooter::ControlSet* {
    auto& controls = engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
    controls.BuildLayout(canvas);
    controls.SetMobileLayout(true);
    return &controls;
  };
  bb::RegisterHudGallery(hudGallery);
  bb::TutorialGalleryOptions tutorialGallery;
  tutorialGallery.controls = hudGallery.controls;
  bb::RegisterTutorialGallery(tutorialGallery);
  bb::QuickMatchOptions quick;
  quick.hero = options.quickMatchHero;
  quick.map = options.map;
  quick.autopilot = options.autoplay;
  quick.waitForPlayers = options.waitForPlayers;
  bb::RegisterQuickMatch(quick);
}

// What is wrong with --environment NAME when the packaged configurations have no such environment; empty
// when it is known. A set that cannot be read is left to the start-up, which reports it on its own screen.
std::string UnknownEnvironment(const std::string& name) {
  std::vector<std::string> known;
  try {
    known = bb::EnvironmentConfigurationManager::Instance().ConfigurationNames();
  } catch (const std::exception&) {
    return {};
  }
  if (known.empty() || std::find(known.begin(), known.end(), name) != known.end()) return {};
  std::string list;
  for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
  return "unknown environment '" + name + "' (known: " + list + ")";
}

// The room service of a run: a client serviced between frames, on the server the options name or on one
// started inside the game (serviced in its own turn of the frame, just before the client's dispatch).
// Members are destroyed in reverse: the client disconnects before the server stops.
class RoomConnection {
 public:
  RoomConnection(engine::Application& app, const std::string& serverOption, const net::LinkConditions& conditions,
                 std::uint64_t seed)
      : app_(app) {
    std::string server = serverOption;
    if (const char* setting = std::getenv("BURROW_SERVER"); server.empty() && setting) server = setting;
    net::ConnectSettings settings;
    const bool resolved = net::ResolveRoomServer(server, app.clock(), embedded_, settings, conditions, seed);
    if (embedded_) {
      client_ = std::make_unique<net::RoomClient>(app.clock(), embedded_->CreateClientTransport());
      app_.AddSystem(embedded_.get());
    } else {
      client_ = std::make_unique<net::RoomClient>(app.clock());
      client_->SetTimeoutClock(engine::SystemClock::Shared());
    }
    if (resolved) client_->SetAppSettings(settings);
    network_ = std::make_unique<net::NetworkSystem>(*client_);
    app_.AddSystem(network_.get());
  }
  ~RoomConnection() {
    // Objects kept across scenes (the connector) leave the room while its client still lives.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app_.world().Objects()))
      engine::GameObject::Destroy(*object);
    app_.world().FlushDestroyed();
    app_.RemoveSystem(network_.get());
    if (embedded_) app_.RemoveSystem(embedded_.get());
  }
  RoomConnection(const RoomConnection&) = delete;
  RoomConnection& operator=(const RoomConnection&) = delete;

 private:
  engine::Application& app_;
  std::unique_ptr<net::EmbeddedServer> embedded_;
  std::unique_ptr<net::RoomClient> client_;
  std::unique_ptr<net::NetworkSystem> network_;
};

// The simulated link of the embedded server: the option, else the BURROW_NET_SIM setting, else none.
std::optional<net::LinkConditions> LinkConditionsOf(const bb::GameOptions& options) {
  std::string text = options.netSim;
  if (const char* setting = std::getenv("BURROW_NET_SIM"); text.empty() && setting) text = setting;
  if (text.empty()) return net::LinkConditions{};
  std::string error;
  auto conditions = net::ParseLinkConditions(text, error);
  if (!conditions)
    std::fprintf(stderr, "burrowbrawl: BURROW_NET_SIM needs LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]]: %s\n",
                 error.c_str());
  return conditions;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = bb::ParseGameOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "burrowbrawl: %s\n\n%s", error.c_str(), bb::GameUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(bb::GameUsage().c_str(), stdout);
    return 0;
  }
  if (!options->environment.empty()) {
    if (const std::string unknown = UnknownEnvironment(options->environment); !unknown.empty()) {
      std::fprintf(stderr, "burrowbrawl: %s\n", unknown.c_str());
      return 2;
    }
  }
  const auto conditions = LinkConditionsOf(*options);
  if (!conditions) return 2;
  // A player's run draws differently each time (first names, bot names, spawn order), or two fresh installs
  // would share a nickname and collide on room names; --seed, and fast runs without one, stay repeatable.
  if (options->hasSeed) {
    engine::Random::Seed(options->seed);
  } else if (!options->fast) {
    engine::Random::Seed(std::random_device{}());
  }
  RegisterScenes(*options);
  // Every run starts with the start-up sequence, which ends in the environment's first scene.
  std::string firstScene = options->scene.empty() ? "ProtoLoader" : options->scene;
  if (!engine::SceneManager::Has(firstScene)) {
    std::string known;
    for (const std::string& name : engine::SceneManager::Names()) known += (known.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "burrowbrawl: no scene named '%s' (scenes: %s)\n", firstScene.c_str(), known.c_str());
    return 2;
  }
  try {
    engine::ApplicationConfig config;
    config.headless = options->headless;
    config.fast = options->fast;
    config.frames = options->frames;
    config.screenshotPath = options->screenshot;
    config.width = options->width;
    config.height = options->height;
    config.firstScene = firstScene;
    engine::Application app(config);
    engine::Graphics::Install(app);
    engine::PhysicsWorld physics(&app);
    RoomConnection rooms(app, options->server, *conditions, options->hasSeed ? options->seed + 1ull : 1ull);
    if (options->matchReport) bb::MatchReport::Install();
    int code = app.Run();
    if (code == 0) code = bb::QuickMatchExitCode();
    if (options->digest) std::fputs(bb::SceneDigest(app.world()).c_str(), stdout);
    // Objects kept across scenes (the connector) hold the room client: they go before it does.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app.world().Objects()))
      engine::GameObject::Destroy(*object);
    app.world().FlushDestroyed();
    engine::Graphics::Uninstall(app);
    return code;
  } catch (const std::exception& e) {
    engine::Log::Error("Game", "{}", e.what());
    return 1;
  }
}
