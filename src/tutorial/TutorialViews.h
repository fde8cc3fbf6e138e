#pragma once
// The tutorial's hint views on the match's screen and map: the text panel at the top, the animated hand
// over each control to use (the move stick, the aim stick for a drag, the aim stick for a tap), and the
// pictures and pulse of the map's hint arrows. The hands sit on the control set's sticks when it shows
// them (so they follow a stick that moves) and at the sticks' usual corners otherwise; each hides while the
// player uses its control, with the stick or with keys, mouse or gamepad.
#include "engine/core/GameObject.h"
#include "tutorial/TutorialManager.h"

namespace bb {

class GameMap;

struct TutorialViews {
  TutorialPanel* panel = nullptr;
  JoystickTutorialAnimation* moveStickHand = nullptr;
  JoystickTutorialAnimation* shootStickHand = nullptr;
  JoystickTutorialAnimation* shootTapHand = nullptr;
};

// Builds the panel and the three hands on `canvas` (a 1920 x 1080 reference canvas drawn over the HUD) for
// the sticks and input of `world`.
TutorialViews BuildTutorialViews(engine::GameObject& canvas, TutorialWorld& world);

// Gives the hint arrows of `map` ("hintArrow1" to "hintArrow4") their picture, pointing down at the goal
// beneath them (then turned by the map's rotation), and their pulse.
void DressTutorialArrows(const GameMap& map);

// Points the script at the views, the map's pieces and the world.
void ConnectTutorial(TutorialManager& script, const TutorialViews& views, const GameMap& map, TutorialWorld& world);

}  // namespace bb
