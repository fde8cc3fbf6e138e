#include "sandbox/SandboxScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "net/engine/NetworkSystem.h"
#include "platform/CharacterData.h"
#include "platform/MatchContext.h"
#include "sandbox/FuelGauge.h"
#include "sandbox/SandboxAutopilot.h"
#include "sandbox/SandboxHero.h"
#include "sandbox/SandboxPrefabs.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxSounds.h"
#include "sandbox/SandboxTuner.h"
#include "shooter/ControlsManager.h"
#include "shooter/MatchCameraController.h"

namespace shooter {
namespace {

// The sandbox has no match controller: its one hero takes that fixed scene view id, so pickups can call it.
constexpr int HeroViewId = net::SceneViewIds::MatchController;

constexpr const char* Hint =
    "A/D move - Space jump, hold to fly - S/W + move digs - Return or tap the right stick to shoot - 1 2 3 heroes - F1 tuning";

void PlaceItems(const bb::GameMap& map, const CharacterData& hero) {
  for (const bb::ItemSpawnPoint& point : map.powerUpSpawnPoints) PlaceSandboxPowerUp(point.point.xy(), point.onlySpawnThisHere);
  // A point open to any weapon offers the hero's own gun: the sandbox has no item draw.
  for (const bb::ItemSpawnPoint& point : map.weaponSpawnPoints) {
    PlaceSandboxWeaponPickup(point.point.xy(), point.onlySpawnThisHere.empty() ? hero.startingWeapon : point.onlySpawnThisHere);
  }
}

}  // namespace

void BuildSandbox(const SandboxOptions& options) {
  bb::GameMapLayout layout;
  try {
    layout = bb::GameMapLoader::Load(options.map);
  } catch (const bb::MapLoadError& e) {
    engine::Log::Error("Sandbox", "cannot read {}: {}", options.map, e.what());
    return;
  }
  RegisterSandboxPrefabs();
  RegisterSandboxSounds();
  SandboxHero::RegisterCalls();
  const bb::GameMap& map = bb::GameMap::Create(layout);

  // The sandbox reaches its room (one of its own, on the game's room client) through the match context.
  auto& context = engine::GameObject::Create("MatchContext").AddComponent<bb::MatchContext>();
  if (auto* network = net::NetworkSystem::Main()) context.Use(*network);
  context.gameObject().AddComponent<SandboxRoom>().context = context;

  std::vector<CharacterData> characters = LoadCharacterDatas();
  const CharacterData* data = FindCharacterData(characters, options.heroType);
  if (!data) data = &characters.front();
  PlaceItems(map, *data);
  const int last = static_cast<int>(map.playerSpawnPoints.size()) - 1;
  const engine::Vec2 spawn = map.playerSpawnPoints[static_cast<std::size_t>(std::clamp(options.spawnPoint, 0, last))].xy();

  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 6;
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
  auto& follow = cameraObject.AddComponent<MatchCameraController>();
  follow.bounds = CameraBounds{map.BoundsMin(), map.BoundsMax()};

  engine::GameObject& canvas = engine::UiFactory::Canvas("Canvas");
  auto& controls = engine::GameObject::Create("Controls").AddComponent<ControlsManager>();
  controls.BuildLayout(canvas);
  controls.SetMobileLayout(true);

  engine::GameObject& hero = PlaceSandboxHero(spawn, *data, options.hat, controls);
  auto& driver = *hero.GetComponent<SandboxHero>();
  context.AddSceneView(hero, HeroViewId);
  // The demo's script gives the hero its records instead of the controls, which stay on screen as its view.
  if (options.autopilot)
    driver.input = engine::Ref<InputSource>(&engine::GameObject::Create("Autopilot").AddComponent<SandboxAutopilot>());
  follow.Follow(&hero);
  cameraObject.transform().SetPosition({hero.transform().position().x, hero.transform().position().y, -10});

  FuelGauge::Build(canvas, driver);
  engine::UiFactory::Text("Hint", canvas, {0, 500}, {1400, 50}, Hint, 26, engine::Color::White());

  auto& tuner = engine::GameObject::Create("Tuner").AddComponent<SandboxTuner>();
  tuner.movement = hero.GetComponent<CharacterMovement>();
  tuner.hero = driver;
  // The scripted demo is for pictures: the window stays hidden until F1.
  tuner.shownAtStart = !options.autopilot;
  engine::Log::Info("Sandbox", "{} on {} at ({:.1f}, {:.1f})", data->name, options.map, spawn.x, spawn.y);
}

void RegisterSandboxScene() {
  engine::SceneManager::Register("Sandbox", [] { BuildSandbox({}); });
  engine::SceneManager::Register("SandboxDemo", [] {
    SandboxOptions options;
    options.autopilot = true;
    BuildSandbox(options);
  });
}

}  // namespace shooter
