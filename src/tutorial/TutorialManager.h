#pragma once
// The tutorial match's script. It walks the player through moving with the left stick, collecting the
// map's power-ups, shooting by tapping (auto-aim) at the dummies between the two walls, and shooting by
// dragging (manual aim) at the dummies behind the second wall; then it marks the tutorial as done in the
// profile (saved at once), reports tutorial_complete once and leaves the match, whose leave-room flow loads
// the menu.
//
// Every frame, unless the script has ended: a step just entered runs its entry actions once (the panel's
// text, the hand over the control to use, the hint arrow, a wall removed, the blocks on the character), and
// its exit test runs every frame, the entry frame included, so a step may be left on the frame it was
// entered. K on a keyboard ends the script at once when allowSkipKey is set: the tutorial is marked done
// and saved, the match is left, and no analytics event is sent.
//
// The steps and what ends them:
//   Start                the match has started
//   FirstPowerUp         the map's first spawned power-up is gone or picked up
//   MorePowerUps         every spawned power-up is gone or picked up
//   MoveToEnemies        the player is right of shootEnemiesTresholdObject
//   AutoAim              three dummies or fewer remain
//   ReloadAndMoveToNext  the player is right of moreEnemiesTresholdObject
//   ShootWithStick       no dummy remains
//   Finish               more than 2 seconds in the step
// A player who never does what a step asks stays in it: the tutorial has no time-out.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tutorial/JoystickTutorialAnimation.h"
#include "tutorial/TutorialPanel.h"
#include "tutorial/TutorialState.h"
#include "tutorial/TutorialWorld.h"

namespace bb {

class GameMap;

class TutorialManager : public engine::Component {
 public:
  // The panel's texts, step by step.
  static constexpr const char* FirstPowerUpText = "Let's collect the Power Ups! DRAG the LEFT STICK to move.";
  static constexpr const char* MorePowerUpsText = "Gotta get them all! Collect some more!";
  static constexpr const char* MoveToEnemiesText = "Good job! Onwards!";
  static constexpr const char* AutoAimText = "TAP and RELEASE to shoot!";
  static constexpr const char* ReloadText =
      "Good job! The ORANGE BARS show your ammo. Reloading is automatic. Let's move!";
  static constexpr const char* ShootWithStickText = "Aim manually by DRAGGING!";
  static constexpr const char* FinishText = "You're a natural! Let's go!";
  static constexpr float FinishSeconds = 2.0f;
  static constexpr int DummiesLeftAfterAutoAim = 3;

  // The map's pieces, by the names they have on the tutorial map (see BindMap).
  engine::Ref<engine::GameObject> rockwall1;
  engine::Ref<engine::GameObject> rockwall2;
  engine::Ref<engine::GameObject> shootEnemiesTresholdObject;
  engine::Ref<engine::GameObject> moreEnemiesTresholdObject;
  engine::Ref<engine::GameObject> hintArrow1;
  engine::Ref<engine::GameObject> hintArrow2;
  engine::Ref<engine::GameObject> hintArrow3;
  engine::Ref<engine::GameObject> hintArrow4;

  // The match and the views, set by whoever builds the tutorial match before its first frame.
  engine::Ref<TutorialWorld> world;
  engine::Ref<TutorialPanel> panel;
  engine::Ref<JoystickTutorialAnimation> moveStickHand;
  engine::Ref<JoystickTutorialAnimation> shootStickHand;
  engine::Ref<JoystickTutorialAnimation> shootTapHand;
  // The K shortcut; the match turns it off in release builds.
  bool allowSkipKey = true;
  // Whether the end marks the profile and reports tutorial_complete; off for practice runs (the gallery
  // scene), which still leave their match.
  bool recordsCompletion = true;

  TutorialState previousTutorialState = TutorialState::Start;
  TutorialState tutorialState = TutorialState::Start;
  bool finished = false;
  float finishTimer = 0;

  // Takes the walls, markers and arrows of `map` by their names on the tutorial map ("rockwall1",
  // "rockwall2", "shootEnemiesTreshold", "moreEnemiesTreshold", "hintArrow1" to "hintArrow4"); a missing
  // piece is logged and left empty (a missing marker then never lets its step end).
  void BindMap(const GameMap& map);

  // Before the first frame: the first step, the leaderboard and the four arrows hidden.
  void Start() override;
  void Update() override;

  // The match was left or the connection lost while the script ran (raised by the match before the menu
  // loads): the script stops where it is without marking the tutorial done or reporting it, and its hints
  // hide. Nothing happens once the script has ended.
  void OnMatchLeft();

 private:
  void Enter(TutorialState state);
  void Exit(TutorialState state);
  bool ExitTest(TutorialState state);
  bool PlayerPast(const engine::Ref<engine::GameObject>& marker) const;
  bool FirstPowerUpGone();
  bool AllPowerUpsGone() const;
  int DummiesRemaining() const;
  void ShowPanel(const char* text);
  void SetHand(const engine::Ref<JoystickTutorialAnimation>& hand, bool enabled);
  void SetBlocks(bool autoAim, bool dragAim);
  void Complete(bool report);
  TutorialBlocks blocks_;
  bool warnedNoPowerUps_ = false;
};

}  // namespace bb
