/*
 * Sets up the tutorial when the map's rules ask for it and stops its script when the room is left
 * or the connection drops. Start builds the world first, then the views and the script that use
 * it, and last the optional pilot and the room callbacks. It needs the controller's map, so the
 * controller's Start has to run before it.
 */
#include "scenes/MatchTutorial.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UiFactory.h"
#include "scenes/GameManagerCharacterMatch.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "tutorial/TutorialViews.h"

namespace bb {

bool TutorialSkipKeyAllowed() {
  try {
    // No active environment shows up as an exception, which is taken as "not a development build".
    return EnvironmentConfigurationManager::Instance().ActiveConfiguration().IsDevelopmentBuild();
  } catch (const std::exception& e) {
    engine::Log::Warning("Tutorial", "no active environment, the skip key stays off: {}", e.what());
    return false;
  }
}

void MatchTutorial::Start() {
  GameManager* match = manager.get();
  GameMap* map = match ? match->CurrentMap() : nullptr;
  // Rules are tested for null before their type is read; on this early return room_ stays null and
  // OnDestroy has nothing to undo.
  if (map == nullptr || match->Rules() == nullptr || match->Rules()->MapType() != GameMapType::Tutorial) return;

  auto& matchWorld = gameObject().AddComponent<MatchTutorialWorld>();
  matchWorld.manager = *match;
  world = matchWorld;

  engine::GameObject& canvas = engine::UiFactory::Canvas("TutorialCanvas", CanvasSortingOrder);
  TutorialViews views = BuildTutorialViews(canvas, matchWorld);
  DressTutorialArrows(*map);
  auto& tutorial = engine::GameObject::Create("TutorialManager").AddComponent<TutorialManager>();
  ConnectTutorial(tutorial, views, *map, matchWorld);
  tutorial.allowSkipKey = allowSkipKey;
  script = tutorial;

  if (pilot) {
    auto& source = tutorial.gameObject().AddComponent<TutorialPilotSource>();
    source.script = tutorial;
    source.world = matchWorld;
    pilotSource = source;
    // The characters start after this: the local human takes its records from the pilot from its first step.
    if (GameManagerCharacterMatch* c = characters.get()) c->localHumanInput = engine::Ref<shooter::InputSource>(&source);
  }

  if (MatchContext* context = match->context.get(); context && context->room()) {
    // Kept so that OnDestroy unregisters from the same service without going through the
    // controller or context, which may be gone by then.
    room_ = context->room();
    room_->AddCallbacks(this);
  }
  engine::Log::Info("Tutorial", "the tutorial runs on '{}'{}", map->mapName, pilot ? ", played by the pilot" : "");
}

void MatchTutorial::StopScript() {
  if (TutorialManager* s = script.get()) s->OnMatchLeft();
}

void MatchTutorial::OnDestroy() {
  // The service was handed a raw pointer to this component, so it must be taken back before the
  // component dies.
  if (room_ != nullptr) room_->RemoveCallbacks(this);
  room_ = nullptr;
}

}  // namespace bb
