/*
 * Builds the practice scene from a map file: it loads the layout and hero data, registers prefabs
 * and calls, then creates the map, the match context with its room, the pickups, the view and the
 * practice match. The character is not made here; the practice match is given the spawn point and
 * callbacks and brings it in later. Hence whatever depends on the character, such as the autopilot
 * and the camera's first position, is set up in onCharacter.
 */
#include "sandbox/SandboxScene.h"

#include <algorithm>

#include "characters/PracticeMatch.h"
#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "match/character/PlayerController.h"
#include "net/engine/NetworkSystem.h"
#include "platform/CharacterData.h"
#include "platform/MatchContext.h"
#include "sandbox/FuelGauge.h"
#include "sandbox/PracticeView.h"
#include "sandbox/SandboxAutopilot.h"
#include "sandbox/SandboxPrefabs.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxSounds.h"
#include "sandbox/SandboxTuner.h"
#include "shooter/ControlsManager.h"
#include "shooter/Effects.h"

namespace shooter {
namespace {

constexpr const char* Hint =
    "A/D move - Space jump, hold to fly - S/W + move digs - Return or tap the right stick to shoot - F1 tuning";

// Gives 0 for a name that is not in the list, so a caller cannot tell a missing name from the
// first entry.
int IndexOf(const std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// Puts one pickup on each weapon point, and on each power-up point that has a kind to offer. A
// point fixed to one kind passes item 0 and its own index as spawnPoint; an open point passes -1,
// and its itemId is an index into the map's spawnable list. For example, a weapon fixed to the
// third point gets (0, 2), while the hero's gun, listed second among the spawnable weapons, gets
// (1, -1) on an open point.
void PlaceItems(const bb::GameMap& map, const CharacterData& hero) {
  for (std::size_t i = 0; i < map.powerUpSpawnPoints.size(); ++i) {
    const bb::ItemSpawnPoint& point = map.powerUpSpawnPoints[i];
    if (!point.onlySpawnThisHere.empty()) {
      PlaceSandboxPowerUp(point.point.xy(), point.onlySpawnThisHere, 0, static_cast<int>(i));
    } else if (!map.spawnablePowerUps.empty()) {
      // An open point takes the first spawnable power-up, hence item 0; with an empty list the
      // point stays bare.
      PlaceSandboxPowerUp(point.point.xy(), map.spawnablePowerUps.front(), 0, -1);
    }
  }
  // A point open to any weapon offers the hero's own gun: the sandbox has no item draw.
  for (std::size_t i = 0; i < map.weaponSpawnPoints.size(); ++i) {
    const bb::ItemSpawnPoint& point = map.weaponSpawnPoints[i];
    if (point.onlySpawnThisHere.empty())
      PlaceSandboxWeaponPickup(point.point.xy(), hero.startingWeapon, IndexOf(map.spawnableWeapons, hero.startingWeapon), -1);
    else
      PlaceSandboxWeaponPickup(point.point.xy(), point.onlySpawnThisHere, 0, static_cast<int>(i));
  }
}

}  // namespace

void BuildSandbox(const SandboxOptions& options) {
  bb::GameMapLayout layout;
  // The layout is read before anything is created, so a map that fails to load leaves the scene
  // untouched.
  try {
    layout = bb::GameMapLoader::Load(options.map);
  } catch (const bb::MapLoadError& e) {
    engine::Log::Error("Sandbox", "cannot read {}: {}", options.map, e.what());
    return;
  }
  // Data that is already loaded is kept. A failed load is logged and the build goes on.
  if (!bb::ProtoData::Instance()) {
    try {
      bb::ProtoDataLoader::Instance().LoadLocalData();
    } catch (const std::exception& e) {
      engine::Log::Error("Sandbox", "no game data for the heroes: {}", e.what());
    }
  }
  // Must run before PlaceItems, which instantiates these prefabs by name.
  RegisterSandboxPrefabs();
  RegisterSandboxSounds();
  bb::PracticeMatch::RegisterCalls();
  bb::GameMap& map = bb::GameMap::Create(layout);

  // The sandbox reaches its room (one of its own, on the game's room client) through the match context.
  engine::GameObject& matchObject = engine::GameObject::Create("MatchContext");
  auto& context = matchObject.AddComponent<bb::MatchContext>();
  // The context gets a network only if one exists; SandboxRoom handles a context that has no room
  // client.
  if (auto* network = net::NetworkSystem::Main()) context.Use(*network);
  auto& room = matchObject.AddComponent<SandboxRoom>();
  room.context = context;
  // The practice match takes the match controller's scene view: the terrain cuts meet on it.
  context.AddSceneView(matchObject, net::SceneViewIds::MatchController);

  std::vector<CharacterData> characters = LoadCharacterDatas();
  const CharacterData* data = FindCharacterData(characters, options.heroType);
  // An unknown hero type falls back to the first character, so the name logged at the end may
  // differ from the one asked for.
  if (!data) data = &characters.front();
  PlaceItems(map, *data);
  const int last = static_cast<int>(map.playerSpawnPoints.size()) - 1;
  // Out-of-range choices move to the nearest valid point: with three spawn points, 7 gives the
  // last (index 2) and -1 gives the first.
  const engine::Vec2 spawn = map.playerSpawnPoints[static_cast<std::size_t>(std::clamp(options.spawnPoint, 0, last))].xy();

  const PracticeView view = BuildPracticeView(map, spawn, 6);
  engine::GameObject& cameraObject = view.camera;
  MatchCameraController& follow = view.follow;
  engine::GameObject& canvas = view.canvas;
  ControlsManager& controls = view.controls;

  auto& practice = matchObject.AddComponent<bb::PracticeMatch>();
  practice.matchContext = context;
  practice.map = map;
  practice.controls = engine::Ref<ControlSet>(&controls);
  practice.camera = &follow;
  practice.effects = &EffectsManager::Instance();
  practice.heroType = data->heroType;
  practice.level = options.level;
  practice.hat = options.hat;
  practice.spawnFeet = spawn;
  practice.spawnOnJoin = true;
  // The callback holds a Ref, so a destroyed room component also reads as offline instead of being
  // accessed.
  engine::Ref<SandboxRoom> roomRef(&room);
  practice.offline = [roomRef] { return !roomRef || roomRef->offline(); };
  // The demo's script gives the character its records instead of the controls, which stay on screen as
  // its view. Its timeline starts with the character, whenever the room lets it in.
  const bool autopilot = options.autopilot;
  // The camera may be gone by the time a character appears, so the callback checks this Ref before
  // moving it.
  engine::Ref<engine::GameObject> cameraRef(&cameraObject);
  practice.onCharacter = [autopilot, cameraRef](engine::GameObject& character) {
    if (autopilot)
      if (auto* controller = character.GetComponent<bb::PlayerController>())
        controller->input = &engine::GameObject::Create("Autopilot").AddComponent<SandboxAutopilot>();
    if (cameraRef) {
      // Puts the camera straight on the new character, at z -10 in front of the scene, so it need
      // not travel there from its old place.
      const engine::Vec3 at = character.transform().position();
      cameraRef->transform().SetPosition({at.x, at.y, -10});
    }
  };

  FuelGauge::Build(canvas, practice);
  engine::UiFactory::Text("Hint", canvas, {0, 500}, {1400, 50}, Hint, 26, engine::Color::White());

  auto& tuner = engine::GameObject::Create("Tuner").AddComponent<SandboxTuner>();
  tuner.match = practice;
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
