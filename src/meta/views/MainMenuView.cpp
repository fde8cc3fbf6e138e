/*
 * Works out what the main menu shows and draws it. MainMenuState::From reduces the profile and
 * game data to plain values, and Refresh sets the widgets from them, so the drawing code never
 * reads the profile. Build makes the node tree, keeps references to the widgets that change and
 * wires the buttons to handlers that raise the view's events. The claim hint and the tutorial
 * pointer exclude each other: Refresh hides both first, then starts at most one. Widget references
 * are tested before use, so a view with some unset still refreshes.
 */
#include "meta/views/MainMenuView.h"

#include <algorithm>
#include <exception>

#include "data/ProtoData.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "meta/AudioClipType.h"
#include "meta/PlayerModel.h"
#include "meta/SpriteScriptable.h"
#include "meta/views/MenuStyle.h"
#include "services/widgets/Widgets.h"

namespace bb {

using namespace engine;

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Every field starts at its default, so a profile without a selected hero shows the ShotGunner,
// and each early exit still returns a usable state.
MainMenuState MainMenuState::From(const PlayerModel& profile, const ProtoData& data, bool developmentBuild) {
  MainMenuState state;
  state.developmentBuild = developmentBuild;
  state.trophies = profile.Trophies;
  for (const auto& hero : profile.HeroModels) {
    if (hero.Selected) {
      state.hero = hero.HeroType;
      break;
    }
  }
  // A failed lookup of the hero's stats costs only the name on the banner; the rest of the state
  // is still computed.
  try {
    state.heroName = data.GetHeroStatData(state.hero).Name.value_or("");
  } catch (const std::exception&) {
    state.heroName.clear();
  }
  for (const auto& hero : profile.HeroModels) {
    if (hero.Unlocked && !hero.Seen) state.newHero = true;
  }
  // The search for an upgrade is skipped when a new hero exists, because that badge takes
  // precedence. Holding exactly the cost in coins and tokens is enough, and a hero whose level has
  // no cost row is passed over.
  if (!state.newHero) {
    for (const auto& hero : profile.HeroModels) {
      if (!hero.Unlocked) continue;
      const HeroUpgradeCostData* cost = data.FindHeroUpgradeCostData(hero.Level);
      if (cost && profile.Coins >= cost->CoinCostToNext && hero.Tokens >= cost->TokenCostToNext) {
        state.upgradeableHero = true;
        break;
      }
    }
  }

  // Works on a copy, since the game data is const and the walk below needs ascending milestones.
  // With no rows the bar stays empty, and the lookup of the current goal is never made.
  std::vector<TrophyRoadData> rows = data.TrophyRoadDatas.value_or(std::vector<TrophyRoadData>{});
  if (rows.empty()) return state;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TrophyRoadData& a, const TrophyRoadData& b) { return a.Milestone < b.Milestone; });
  const TrophyRoadData& goal = data.GetCurrentTrophyData(profile.Trophies);
  for (const TrophyRoadData& row : rows) {
    // The row's fill is measured from the milestone before it, or from 0 when there is none. With
    // that one at 10, this row at 30 and 15 trophies, the span is 20 and the fill is 5 / 20 =
    // 0.25.
    const TrophyRoadData* before = data.GetPreviousTrophyData(row.Milestone - 1);
    int previous = before ? before->Milestone : 0;
    int span = row.Milestone - previous;
    // This test comes before the goal test, so an unclaimed reward at or below the goal wins over
    // showing progress. The walk stops at the goal, so rows past it are not examined.
    if (Contains(profile.CollectableTrophyRoadMilestones, row.Milestone) &&
        !Contains(profile.CollectedTrophyRoadMilestones, row.Milestone)) {
      state.claimable = true;
      state.trophyFill = 1;
      state.tutorialPointer = false;
      break;
    }
    if (row.Milestone == goal.Milestone) {
      // Two milestones at one threshold leave no span: the bar shows the goal as reached.
      state.trophyFill = span > 0 ? static_cast<float>(profile.Trophies - previous) / static_cast<float>(span) : 1;
      state.tutorialPointer = profile.Trophies < MainMenuView::TutorialPointerTrophies;
      break;
    }
  }
  return state;
}

// Keeps its own copy of the state for State(). The hints are switched off before anything else,
// and only the one that applies is switched on again at the end.
void MainMenuView::Refresh(const MainMenuState& state) {
  state_ = state;
  if (GameObject* b = customButton.get()) b->SetActive(state.developmentBuild);
  if (GameObject* b = cheatButton.get()) b->SetActive(state.developmentBuild);
  if (GameObject* c = collectable.get()) c->SetActive(false);
  if (GameObject* c = collectableText.get()) c->SetActive(false);
  if (GameObject* p = tutorialPointer.get()) p->SetActive(false);

  // Without a picture table the hero and gun images keep what they already show.
  if (const SpriteScriptable* pictures = menu::Pictures()) {
    if (Image* hero = heroImage.get())
      menu::SetPicture(hero->gameObject(), pictures->GetHeroIcon(state.hero), menu::Gold);
    if (Image* gun = gunImage.get()) menu::SetPicture(gun->gameObject(), pictures->GetGun(state.hero), menu::Gold);
  }
  if (Text* name = heroNameText.get()) name->SetText(state.heroName);
  if (GameObject* badge = newHeroNotif.get()) badge->SetActive(state.newHero);
  if (GameObject* badge = upgradeableHeroNotif.get()) badge->SetActive(!state.newHero && state.upgradeableHero);

  SetTrophyBar(state.trophyFill, state.trophies);
  if (state.claimable) {
    StartClaimPulse();
  } else {
    StopClaimPulse();
    if (state.tutorialPointer) StartPointerBob();
  }
}

// Changes only the widgets: state_ is left alone, so State() still reports the values of the last
// Refresh and the next Refresh overwrites what was set here.
void MainMenuView::SetTrophyBar(float fill, int trophies) {
  if (Image* slider = trophySlider.get()) slider->fillAmount = fill;
  if (Text* text = trophiesText.get()) text->SetText(std::to_string(trophies));
}

void MainMenuView::StartClaimPulse() {
  struct Pulse {
    GameObject* object;
    float peak;
  };
  for (Pulse pulse : {Pulse{collectable.get(), 1.5f}, Pulse{collectableText.get(), 1.05f}}) {
    if (!pulse.object) continue;
    // Refresh may run while a pulse is playing. Killing the old tween and resetting the scale
    // keeps two sequences from working on one object and makes each pulse start from full rest
    // size.
    UiTweens::Kill(*pulse.object);
    pulse.object->transform().localScale = {1, 1, 1};
    pulse.object->SetActive(true);
    // One round grows the object to its peak in 0.75 s and shrinks it back in another 0.75 s. It
    // ends at scale 1, where it began, so the endless loop has no visible seam. The icon swells to
    // 1.5, the wide text only to 1.05. The link ties the sequence to the object's lifetime.
    auto sequence = Tweener::CreateSequence();
    sequence->Append(UiTweens::Scale(*pulse.object, pulse.peak, 0.75f))
        .Append(UiTweens::Scale(*pulse.object, 1.0f, 0.75f));
    sequence->SetLoops(Tween::Endless).SetTarget(pulse.object).SetLink(pulse.object->lifeToken());
  }
}

void MainMenuView::StopClaimPulse() {
  for (GameObject* object : {collectable.get(), collectableText.get()}) {
    if (!object) continue;
    // The tween has to go before the scale is reset, or its next step would overwrite the rest
    // size.
    UiTweens::Kill(*object);
    object->transform().localScale = {1, 1, 1};
    object->SetActive(false);
  }
}

void MainMenuView::StartPointerBob() {
  GameObject* pointer = tutorialPointer.get();
  if (!pointer) return;
  UiTweens::Kill(*pointer);
  // Starts again from the rest node's origin, so a restart halfway through a bob does not shift
  // the path. The Yoyo loop then runs between y = 0 and y = -100, one second each way.
  SetLocalPositionOf(*pointer, {0, 0, 0});
  pointer->SetActive(true);
  UiTweens::LocalMove(*pointer, {0, -PointerTravel, 0}, 1.0f)->SetLoops(Tween::Endless, LoopType::Yoyo);
}

void MainMenuView::PlayClicked() {
  // The event is raised before the click sound, so listeners have already run when the sound is
  // requested.
  OnPlayClicked.Invoke();
  menu::PlaySfx(AudioClipType::UIClick);
}

void MainMenuView::CustomClicked() { OnCustomClicked.Invoke(); }

void MainMenuView::TrophyRoadClicked() {
  OnTrophyRodClicked.Invoke();
  menu::PlaySfx(AudioClipType::UIClick);
}

void MainMenuView::CharacterSelectionClicked() {
  OnCharacterSelectionClicked.Invoke();
  menu::PlaySfx(AudioClipType::UIClick);
}

void MainMenuView::CheatButtonClicked() {
  OnCheatClicked.Invoke();
  menu::PlaySfx(AudioClipType::UIClick);
}

MainMenuView& MainMenuView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("MainMenuView", parent);
  auto& view = root.AddComponent<MainMenuView>();
  // The click listeners hold this reference rather than a plain pointer and look it up on each
  // click, so a click after the view is gone does nothing.
  Ref<MainMenuView> self(view);
  auto bind = [self](GameObject& button, void (MainMenuView::*handler)()) {
    button.GetComponent<engine::Button>()->onClick.AddListener([self, handler] {
      if (MainMenuView* v = self.get()) (v->*handler)();
    });
  };

  // The hero on a light stage in the middle, its gun in front, its name on a banner.
  GameObject& stage = menu::Panel("HeroStage", root, {-40, -10}, {700, 640}, true);
  menu::ImageOf(stage).color = Color::White().WithAlpha(0.55f);
  GameObject& hero = menu::Picture("HeroImage", stage, {0, 40}, {520, 520}, "HeroIconMottlewhisk");
  GameObject& gun = menu::Picture("GunImage", stage, {150, -170}, {330, 140}, "ShotgunIcon");
  GameObject& banner = menu::Panel("NameBanner", stage, {0, -300}, {520, 100});
  GameObject& heroName = menu::InkLabel("HeroName", banner, {}, {480, 90}, "", 48);
  view.heroImage = menu::ImageOf(hero);
  view.gunImage = menu::ImageOf(gun);
  view.heroNameText = menu::TextOf(heroName);

  // The side columns keep to the screen's edges, so wider phones spread the menu out.
  // The trophy bar is the trophy-road button.
  GameObject& road = menu::Button("TrophyRoadButton", root, {600, 330}, {660, 170}, "", menu::ButtonStyle::Purple);
  // Replaces the purple button art with the dark panel, so the button reads as a trophy bar. Its
  // built-in label is then hidden, as the Caption below carries the text.
  menu::SetPicture(road, "PanelDark", Color::FromBytes(44, 36, 90));
  menu::ButtonLabel(road).gameObject().SetActive(false);
  menu::Label("Caption", road, {40, 45}, {520, 56}, "TROPHY ROAD", 38, menu::Gold);
  menu::Picture("TrophyIcon", road, {-250, 0}, {130, 130}, "Trophy");
  GameObject& bar = menu::Bar("TrophyBar", road, {50, -25}, {480, 54});
  GameObject& trophies = menu::Label("Trophies", bar, {}, {460, 54}, "0", 40);
  GameObject& claimText = menu::Label("ClaimText", bar, {}, {460, 54}, "CLAIM REWARD!", 36);
  GameObject& claimIcon = menu::Picture("ClaimIcon", road, {290, 40}, {100, 100}, "Icons", "Star");
  // Pin overrides the position given when the button was made but keeps its size. The right edge
  // now sits 30 units inside the root's right edge.
  menu::Pin(road, {1, 0.5f}, {-30, 330});
  bind(road, &MainMenuView::TrophyRoadClicked);
  view.trophyRoadButton = *road.GetComponent<engine::Button>();
  // Relies on menu::Bar naming its fill child "Fill"; the result of Find is used unchecked, so the
  // two names must change together.
  view.trophySlider = menu::ImageOf(bar.transform().Find("Fill")->gameObject());
  view.trophiesText = menu::TextOf(trophies);
  view.collectableText = claimText;
  view.collectable = claimIcon;
  view.trophyBarTarget = *road.transform().Find("TrophyIcon")->gameObject().GetComponent<RectTransform>();

  GameObject& heroes =
      menu::Button("HeroesButton", root, {-700, 200}, {420, 150}, "HEROES", menu::ButtonStyle::Blue, 54);
  GameObject& newBadge = menu::Button("NewHeroBadge", heroes, {170, 60}, {150, 70}, "NEW!", menu::ButtonStyle::Red, 34);
  // The badge borrows the button art only for its look. It cannot be pressed, the white disabled
  // colour keeps it from being dimmed, and with raycasts off a tap on it goes to the heroes button
  // beneath.
  newBadge.GetComponent<engine::Button>()->interactable = false;
  newBadge.GetComponent<engine::Button>()->disabledColor = Color::White();
  menu::ImageOf(newBadge).raycastTarget = false;
  GameObject& upgradeBadge = menu::Picture("UpgradeBadge", heroes, {190, 60}, {90, 90}, "Icons", "Upgrade");
  menu::Pin(heroes, {0, 0.5f}, {50, 200});
  bind(heroes, &MainMenuView::CharacterSelectionClicked);
  view.heroesButton = *heroes.GetComponent<engine::Button>();
  view.newHeroNotif = newBadge;
  view.upgradeableHeroNotif = upgradeBadge;

  GameObject& custom =
      menu::Button("CustomButton", root, {-700, -270}, {420, 110}, "CUSTOM GAMES", menu::ButtonStyle::Purple, 38);
  GameObject& cheat =
      menu::Button("CheatButton", root, {-700, -400}, {420, 110}, "CHEATS", menu::ButtonStyle::Grey, 38);
  menu::Pin(custom, {0, 0.5f}, {50, -270});
  menu::Pin(cheat, {0, 0.5f}, {50, -400});
  bind(custom, &MainMenuView::CustomClicked);
  bind(cheat, &MainMenuView::CheatButtonClicked);
  view.customButton = custom;
  view.cheatButton = cheat;

  GameObject& play = menu::Button("PlayButton", root, {600, -210}, {580, 200}, "PLAY", menu::ButtonStyle::Green, 90);
  menu::Pin(play, {1, 0.5f}, {-70, -210});
  bind(play, &MainMenuView::PlayClicked);
  view.playButton = *play.GetComponent<engine::Button>();
  // The pointer's rest is just under the button; it bobs down from there and back.
  GameObject& pointerRest = UiFactory::Node("TutorialPointerRest", root, {700, -370}, {120, 120});
  menu::Pin(pointerRest, {1, 0.5f}, {-200, -370});
  GameObject& pointer = menu::Picture("TutorialPointer", pointerRest, {0, 0}, {120, 120}, "Icons", "Hand");
  view.tutorialPointer = pointer;

  // Built hidden; the owner activates the view when the menu is to be shown.
  root.SetActive(false);
  return view;
}

}  // namespace bb
