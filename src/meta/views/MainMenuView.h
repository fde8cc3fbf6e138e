#pragma once
// The main menu: the selected hero with its gun, the trophy count with the fill towards the next trophy-road
// milestone (or, when a milestone waits to be claimed, a full bar and a pulsing claim hint), badges on the
// heroes button for a new hero or one that can be upgraded, a pointer that bobs towards Play for a player
// still below 20 trophies, and the buttons play, trophy road (the trophy bar), heroes and, in development
// builds only, custom games and cheats. Each button raises its event; the menu controller handles them.
// The view draws a MainMenuState, plain values that MainMenuState::From computes from the profile and the
// game data. Frame thread only.
#include <string>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class PlayerModel;
class ProtoData;

struct MainMenuState {
  HeroType hero = HeroType::ShotGunner;
  std::string heroName;
  int trophies = 0;
  // The bar's fill, 0..1 (values beyond are shown clamped).
  float trophyFill = 0;
  // A reached milestone waits to be claimed: full bar and the pulsing claim hint.
  bool claimable = false;
  bool tutorialPointer = false;
  bool newHero = false;
  // Shown only when no new hero is.
  bool upgradeableHero = false;
  bool developmentBuild = false;

  // The rules of the main menu: the first selected hero; a new hero is unlocked and not yet seen; an
  // upgradeable one is unlocked with the coins and its tokens for its level's cost; along the milestones in
  // ascending order, the first that is collectable and not collected makes the bar full with the claim
  // hint, else the milestone being worked towards fills the bar by (trophies - the milestone before it) /
  // its span and shows the tutorial pointer below 20 trophies.
  static MainMenuState From(const PlayerModel& profile, const ProtoData& data, bool developmentBuild);
};

class MainMenuView : public engine::Cloneable<MainMenuView> {
 public:
  static constexpr int TutorialPointerTrophies = 20;
  static constexpr float PointerTravel = 100.0f;

  engine::Ref<engine::Text> trophiesText;
  engine::Ref<engine::Image> trophySlider;
  engine::Ref<engine::GameObject> collectable;
  engine::Ref<engine::GameObject> collectableText;
  engine::Ref<engine::Image> heroImage;
  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::Text> heroNameText;
  engine::Ref<engine::GameObject> customButton;
  engine::Ref<engine::GameObject> cheatButton;
  engine::Ref<engine::GameObject> newHeroNotif;
  engine::Ref<engine::GameObject> upgradeableHeroNotif;
  engine::Ref<engine::GameObject> tutorialPointer;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> trophyRoadButton;
  engine::Ref<engine::Button> heroesButton;
  // Where the results' trophies fly to.
  engine::Ref<engine::RectTransform> trophyBarTarget;

  engine::UiEvent<> OnCustomClicked;
  engine::UiEvent<> OnCheatClicked;
  engine::UiEvent<> OnPlayClicked;
  engine::UiEvent<> OnTrophyRodClicked;
  engine::UiEvent<> OnCharacterSelectionClicked;

  // Redraws everything from the state; the claim pulses and the pointer's bob restart from rest.
  void Refresh(const MainMenuState& state);
  const MainMenuState& State() const { return state_; }
  // Sets just the trophy bar, as the trophy flight after a match counts up.
  void SetTrophyBar(float fill, int trophies);

  // Button handlers: each raises its event; all but custom games then play UIClick.
  void PlayClicked();
  void CustomClicked();
  void TrophyRoadClicked();
  void CharacterSelectionClicked();
  void CheatButtonClicked();

  static MainMenuView& Build(engine::GameObject& parent);

 private:
  void StartClaimPulse();
  void StopClaimPulse();
  void StartPointerBob();
  MainMenuState state_;
};

}  // namespace bb
