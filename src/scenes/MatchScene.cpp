/*
 * Builds the match scene in code and keeps its camera framed. RegisterMatchScene stores the
 * options and a factory that the scene manager runs; BuildMatchScene then registers the prefabs
 * and remote calls, creates the context, and puts the controller and its helpers on one inactive
 * object. The order matters: the parts are wired to each other first, and activating the object at
 * the end lets them start. From then on MatchViewFraming switches the view between the local human
 * and the whole map.
 */
#include "scenes/MatchScene.h"

#include <algorithm>

#include "characters/CharacterPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "match/GameManager.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/hud/MatchHud.h"
#include "meta/MetaAudioManager.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkSystem.h"
#include "platform/MatchContext.h"
#include "scenes/ArenaItems.h"
#include "scenes/GameManagerArenaMatch.h"
#include "scenes/GameManagerCharacterMatch.h"
#include "scenes/MatchTutorial.h"
#include "shooter/ControlsManager.h"
#include "shooter/Effects.h"
#include "shooter/MatchCameraController.h"

namespace bb {
namespace {

// Static storage keeps the options alive after registration. The factory reads them when the scene
// loads, so options replaced later apply from the next load.
MatchSceneOptions& Options() {
  static MatchSceneOptions options;
  return options;
}

// The view: close on the local human while it lives (the follow camera moves it, kept inside the map),
// the whole map while there is none to follow (before the spawn, after the death).
class MatchViewFraming : public engine::Component {
 public:
  static constexpr float CloseSize = 7;
  engine::Ref<GameManager> manager;
  engine::Ref<shooter::MatchCameraController> follow;

  void Update() override {
    // The controller may not have built its map yet; until it has, the camera keeps the size given
    // in AddCamera.
    if (!manager || manager->CurrentMap() == nullptr) return;
    const GameMap& map = *manager->CurrentMap();
    auto* camera = gameObject().GetComponent<engine::Camera>();
    // The limits are filled in on the first frame that has a map, and limits already set are kept.
    if (follow && !follow->bounds) follow->bounds = shooter::CameraBounds{map.BoundsMin(), map.BoundsMax()};
    const MatchCharacter* ours = manager->OurPlayer();
    const bool close = ours != nullptr && !ours->IsDead();
    // The view is changed on a switch, not each frame. framed_ forces the first pass: close_
    // starts out false, so without it a match that begins with no living human would return here
    // and not get the whole-map view.
    if (close == close_ && framed_) return;
    framed_ = true;
    close_ = close;
    if (close) {
      if (camera) camera->orthographicSize = CloseSize;
      if (follow) follow->Follow(&ours->gameObject());
      return;
    }
    if (follow) follow->Follow(nullptr);
    // The width is turned into the height it needs on a 16:9 screen, and the larger demand wins,
    // plus a margin of 1. Bounds of 32 by 10 give max(10, 18) + 1 = 19; bounds of 16 by 12 give
    // max(12, 9) + 1 = 13.
    if (camera) camera->orthographicSize = std::max(map.bounds.y, map.bounds.x * 9 / 16) + 1;
    transform().SetPosition({map.boundOffset.x, map.boundOffset.y, -10});
  }

 private:
  bool framed_ = false;
  bool close_ = false;
};

shooter::MatchCamera* AddCamera(GameManager& manager) {
  engine::GameObject& object = engine::GameObject::Create("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
  camera.orthographicSize = 12;
  auto& follow = object.AddComponent<shooter::MatchCameraController>();
  auto& framing = object.AddComponent<MatchViewFraming>();
  framing.manager = manager;
  framing.follow = follow;
  return &follow;
}

}  // namespace

void RegisterMatchNetworking() {
  static bool registered = false;
  // Both the scene builder and tests come through here, and the scene can be built more than once;
  // the flag keeps the registrations to one per process.
  if (registered) return;
  registered = true;
  RegisterCharacterPrefabs();
  RegisterArenaPrefabs();
  RegisterArenaPickupPrefabs();
  net::NetworkCalls::Register<GameManager>(GameManager::DestructibleHitRpcName, &GameManager::DestructibleHitRpc);
}

GameManagerArenaMatch& AddMatchArena(GameManager& manager, GameManagerCharacterMatch* characters) {
  auto& arena = manager.gameObject().AddComponent<GameManagerArenaMatch>();
  arena.manager = manager;
  arena.effects = characters ? characters->effects : nullptr;
  if (characters) characters->arena = arena;
  // The hook runs later, when the map is built, so it holds its own Ref to the context and places
  // nothing if that is gone by then.
  engine::Ref<MatchContext> context = manager.context;
  manager.onMapBuilt = [context](GameMap& map) {
    if (context) PlaceMapItems(map, *context);
  };
  return arena;
}

GameManager& BuildMatchScene(const MatchSceneOptions& options) {
  RegisterMatchNetworking();
  // Music is optional: a failure to set it up is logged and the match is built without it.
  try {
    MetaAudioManager::EnsureExists();
  } catch (const std::exception& e) {
    engine::Log::Warning("Match", "no match music: {}", e.what());
  }
  auto& context = engine::GameObject::Create("MatchContext").AddComponent<MatchContext>();
  if (auto* network = net::NetworkSystem::Main()) context.Use(*network);

  engine::GameObject& object = engine::GameObject::Create("GameManager");
  // The controller's context is set before its Awake, which reads the room.
  object.SetActive(false);
  auto& manager = object.AddComponent<GameManager>();
  manager.context = context;
  manager.playerPrefab = CharacterPrefabName(0);
  manager.heroPrefab = [](int heroType) { return CharacterPrefabName(heroType); };
  manager.mapOverride = options.mapOverride;
  manager.localHumanIsBotSeat = options.localHumanIsBotSeat;
  context.AddSceneView(object, net::SceneViewIds::MatchController);
  engine::GameObject& canvas = engine::UiFactory::Canvas("HudCanvas");
  auto& controls = engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
  controls.BuildLayout(canvas);
  manager.controlsManagers = {engine::Ref<shooter::ControlSet>(&controls)};
  manager.CurrentControlsManagerIndex = 0;
  manager.hud = MatchHud::Build(canvas);
  manager.hud->controls = engine::Ref<shooter::ControlSet>(&controls);
  // The characters find their match through this before the controller spawns them (its Start).
  auto& characters = object.AddComponent<GameManagerCharacterMatch>();
  characters.manager = manager;
  characters.autopilot = options.autopilot;
  characters.autopilotProfile = options.autopilotProfile;
  characters.effects = &shooter::EffectsManager::Instance();
  characters.multiKillMessages = manager.hud->multiKillMessages;
  characters.camera = AddCamera(manager);
  // AddMatchArena copies characters.effects, so it has to come after that assignment. It also
  // gives the characters their arena, through which their crate and dummy damage goes.
  AddMatchArena(manager, &characters);
  auto& tutorial = object.AddComponent<MatchTutorial>();
  tutorial.manager = manager;
  tutorial.characters = characters;
  tutorial.pilot = options.autopilot;
  tutorial.allowSkipKey = TutorialSkipKeyAllowed();
  // Comes last so that Awake, held back while the object was inactive, finds the context, HUD,
  // controls and options in place.
  object.SetActive(true);
  return manager;
}

void RegisterMatchScene(const MatchSceneOptions& options) {
  Options() = options;
  engine::SceneManager::Register("Match", [] { BuildMatchScene(Options()); });
}

}  // namespace bb
