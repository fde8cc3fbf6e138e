#include "scenes/MatchScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "match/GameManager.h"
#include "match/PlaceholderCharacter.h"
#include "match/hud/MatchHud.h"
#include "meta/MetaAudioManager.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkSystem.h"
#include "platform/MatchContext.h"

namespace bb {
namespace {

MatchSceneOptions& Options() {
  static MatchSceneOptions options;
  return options;
}

// Frames the whole map once it is built: the match has no follow camera of its own yet.
class MapOverviewCamera : public engine::Component {
 public:
  engine::Ref<GameManager> manager;
  void Update() override {
    if (framed_ || !manager || manager->CurrentMap() == nullptr) return;
    framed_ = true;
    const GameMap& map = *manager->CurrentMap();
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
      camera->orthographicSize = std::max(map.bounds.y, map.bounds.x * 9 / 16) + 1;
    transform().SetPosition({map.boundOffset.x, map.boundOffset.y, -10});
  }

 private:
  bool framed_ = false;
};

void AddCamera(GameManager& manager) {
  engine::GameObject& object = engine::GameObject::Create("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
  camera.orthographicSize = 12;
  object.AddComponent<MapOverviewCamera>().manager = manager;
}

}  // namespace

void RegisterMatchNetworking() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  PlaceholderCharacter::RegisterPrefab();
  net::NetworkCalls::Register<PlaceholderCharacter>(PlaceholderCharacter::DiedCall,
                                                    &PlaceholderCharacter::PlaceholderDied);
  net::NetworkCalls::Register<GameManager>(GameManager::DestructibleHitRpcName, &GameManager::DestructibleHitRpc);
}

GameManager& BuildMatchScene(const MatchSceneOptions& options) {
  RegisterMatchNetworking();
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
  manager.playerPrefab = PlaceholderCharacter::PrefabName;
  manager.mapOverride = options.mapOverride;
  context.AddSceneView(object, net::SceneViewIds::MatchController);
  manager.hud = MatchHud::Build(engine::UiFactory::Canvas("HudCanvas"));
  object.SetActive(true);
  AddCamera(manager);
  return manager;
}

void RegisterMatchScene(const MatchSceneOptions& options) {
  Options() = options;
  engine::SceneManager::Register("Match", [] { BuildMatchScene(Options()); });
}

}  // namespace bb
