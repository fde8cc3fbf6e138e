#pragma once
// The tutorial in the match scene. On a map whose rules are the tutorial's it builds, before the match's
// first frame, the script (TutorialManager) over a MatchTutorialWorld, its hint views on a canvas of their
// own above the HUD, and the map's hint arrows; on other maps it does nothing. With `pilot` (unattended
// runs) the TutorialPilot plays the local human, instead of the bot brain that drives it in other
// matches. The K shortcut works only where `allowSkipKey` says (development builds).
//
// Leaving the room or losing the connection before the script ends stops it where it is: the tutorial is
// then neither marked done nor reported, and the match's own leave flow loads the menu.
//
// Sits on the match controller's object, added after the controller (whose Start builds the map) and
// before the characters spawn; frame thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/GameManager.h"
#include "platform/RoomService.h"
#include "scenes/MatchTutorialWorld.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPilot.h"

namespace bb {

class GameManagerCharacterMatch;

class MatchTutorial : public engine::Component, private net::RoomCallbacks {
 public:
  static constexpr int CanvasSortingOrder = 10;

  engine::Ref<GameManager> manager;
  engine::Ref<GameManagerCharacterMatch> characters;
  bool pilot = false;
  bool allowSkipKey = false;

  // What was built (all empty on other maps).
  engine::Ref<TutorialManager> script;
  engine::Ref<MatchTutorialWorld> world;
  engine::Ref<TutorialPilotSource> pilotSource;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnLeftRoom() override { StopScript(); }
  void OnDisconnected(std::string_view) override { StopScript(); }
  void StopScript();
  net::RoomService* room_ = nullptr;
};

// Whether K may end the tutorial in this run: development builds only.
bool TutorialSkipKeyAllowed();

}  // namespace bb
