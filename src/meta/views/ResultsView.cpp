/*
 * Presents a match result in timed steps, then counts the gained trophies into the menu beneath
 * it. ResultsState::From collects the numbers from profile and game data, and StartShow keeps a
 * copy in state_, from which Close later works out the count before the match. Close starts the
 * fade-out and, for a gain with a FloaterManager, a trophy flight whose arrivals step the main
 * menu's bar and the top bar. Flight and fade run independently, so OnFlightFinished, not the
 * fade, tells listeners that the counting is over.
 */
#include "meta/views/ResultsView.h"

#include "data/ProtoData.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiTweens.h"
#include "meta/AudioClipType.h"
#include "meta/PlayerModel.h"
#include "meta/SpriteScriptable.h"
#include "meta/views/FloaterManager.h"
#include "meta/views/MainMenuView.h"
#include "meta/views/MenuStyle.h"
#include "meta/views/TopBar.h"

namespace bb {

using namespace engine;

// Expects a profile that already includes trophyAmount. If no hero is marked as selected, the
// state keeps its default hero.
ResultsState ResultsState::From(const PlayerModel& profile, const ProtoData& data, int matchPosition,
                                int trophyAmount) {
  ResultsState state;
  state.matchPosition = matchPosition;
  state.trophyAmount = trophyAmount;
  state.trophiesAfter = profile.Trophies;
  for (const auto& hero : profile.HeroModels) {
    if (hero.Selected) {
      state.hero = hero.HeroType;
      break;
    }
  }
  // The goal is looked up for the count before the match, so a gain that passes a milestone fills
  // that milestone's bar instead of starting on the next one. The table must not be empty, as the
  // lookup returns a reference and cannot answer "none". Without a table both milestones stay 0,
  // and FillFor gives a full bar for a count of 0 or more.
  if (data.TrophyRoadDatas && !data.TrophyRoadDatas->empty()) {
    const TrophyRoadData& goal = data.GetCurrentTrophyData(profile.Trophies - trophyAmount);
    state.goalMilestone = goal.Milestone;
    const TrophyRoadData* before = data.GetPreviousTrophyData(goal.Milestone - 1);
    // Null means that no milestone lies below the goal, so the bar starts from 0.
    state.previousMilestone = before ? before->Milestone : 0;
  }
  return state;
}

// With milestones 30 and 70, a count of 46 gives 16 / 40 = 0.4, 58 gives 0.7, and 70 or more gives
// 1. The span test keeps equal milestones from dividing by zero.
float ResultsState::FillFor(int trophies) const {
  if (trophies >= goalMilestone) return 1;
  int span = goalMilestone - previousMilestone;
  return span > 0 ? static_cast<float>(trophies - previousMilestone) / static_cast<float>(span) : 1;
}

// A loss brings its own minus sign from to_string: 20 becomes "+20", 0 stays "0" and -7 stays
// "-7".
std::string ResultsView::TrophyChangeText(int trophyAmount) {
  // Appending rather than "+" + text: GCC 12 warns falsely (-Wrestrict) on the operator form.
  return trophyAmount > 0 ? std::string("+").append(std::to_string(trophyAmount)) : std::to_string(trophyAmount);
}

// The scale drops to zero before the object is switched on, so the part does not flash at full
// size ahead of its tween.
void ResultsView::GrowIn(GameObject* object) {
  if (!object) return;
  object->transform().localScale = {0, 0, 1};
  object->SetActive(true);
}

void ResultsView::StartShow(const ResultsState& state) {
  state_ = state;
  closing_ = false;
  gameObject().SetActive(true);
  // An earlier Close faded the view out, so its alpha has to be restored before it can be seen
  // again.
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {0, 0};
  for (GameObject* part : {rankLine.get(), trophyLine.get(), progressBar.get()}) {
    if (part) part->SetActive(false);
  }
  if (Button* proceed = proceedButton.get()) proceed->gameObject().SetActive(false);
  if (const SpriteScriptable* pictures = menu::Pictures()) {
    if (Image* hero = heroImage.get())
      menu::SetPicture(hero->gameObject(), pictures->GetHeroIcon(state.hero), menu::Gold);
    if (Image* gun = gunImage.get()) menu::SetPicture(gun->gameObject(), pictures->GetGun(state.hero), menu::Gold);
  }
  if (Text* rank = rankText.get()) rank->SetText("Your Rank: " + std::to_string(state.matchPosition));
  if (Text* trophies = trophiesText.get()) trophies->SetText(TrophyChangeText(state.trophyAmount));

  // Stops a reveal left over from an earlier show, which would otherwise switch parts on in the
  // middle of the new one.
  Tweener::Kill(this);
  auto reveal = Tweener::CreateSequence();
  reveal->SetTarget(this).SetLink(lifeToken());
  reveal->AppendInterval(0.2f);
  struct Part {
    GameObject* object;
    float pause;
  };
  GameObject* proceed = proceedButton ? &proceedButton->gameObject() : nullptr;
  // Each part takes 0.5 s to grow, so with the pauses the reveal lasts 0.2 + 0.5 + 0.4 + 0.5 + 0.4
  // + 0.5 = 2.5 s. The button comes last and has no pause after it; a missing part drops out
  // together with its pause.
  for (Part part : {Part{rankLine.get(), 0.4f}, Part{trophyLine.get(), 0.4f}, Part{proceed, 0.0f}}) {
    if (!part.object) continue;
    Ref<GameObject> target(part.object);
    // Queued ahead of the tween, so the part is zeroed and shown at the moment its growth begins.
    // The Ref covers a part destroyed before then, and GrowIn accepts null.
    reveal->AppendCallback([target] { GrowIn(target.get()); });
    auto grow = UiTweens::Scale(*part.object, 1.0f, 0.5f);
    grow->SetEase(Ease::OutBack);
    reveal->Append(grow);
    if (part.pause > 0) reveal->AppendInterval(part.pause);
  }
}

void ResultsView::Close() {
  // A second tap during the fade would start another flight; StartShow clears the flag.
  if (closing_) return;
  closing_ = true;
  menu::PlaySfx(AudioClipType::UIClick);
  FloaterManager* manager = floaters.get();
  // With no gain or no manager there is nothing to wait for, so the event is raised inside this
  // call, before the fade begins.
  if (state_.trophyAmount < 1 || !manager) {
    OnFlightFinished.Invoke();
  } else {
    // Sets the menu back to the count before the match, so the flight can count it up: 58 after a
    // gain of 12 starts at 46.
    int before = state_.trophiesAfter - state_.trophyAmount;
    if (MainMenuView* menuView = mainMenu.get()) menuView->SetTrophyBar(state_.FillFor(before), before);
    if (TopBar* bar = topBar.get()) bar->HoldTrophies(before);
    Vec2 start = trophyFloaterStart ? manager->PositionOf(*trophyFloaterStart) : Vec2{};
    // The top bar's icon is the first choice, then the main menu's bar; with neither, the target
    // stays at the starting point.
    Vec2 target = start;
    if (TopBar* bar = topBar.get(); bar && bar->trophyIcon) target = manager->PositionOf(*bar->trophyIcon);
    else if (MainMenuView* menuView = mainMenu.get(); menuView && menuView->trophyBarTarget)
      target = manager->PositionOf(*menuView->trophyBarTarget);
    Ref<ResultsView> self(this);
    // The count is shared through a pointer, since an int captured by value would be read-only in
    // the lambda and separate in each copy of it.
    auto current = std::make_shared<int>(before);
    manager->FlyRewards(
        RewardType::Trophy, start, target, state_.trophyAmount,
        [self, current] {
          ResultsView* view = self.get();
          if (!view) return;
          // One arrival stands for one trophy, so after 12 landings a start of 46 has reached 58.
          ++*current;
          if (MainMenuView* menuView = view->mainMenu.get())
            menuView->SetTrophyBar(view->state_.FillFor(*current), *current);
          if (TopBar* bar = view->topBar.get()) bar->HoldTrophies(*current);
        },
        [self] {
          ResultsView* view = self.get();
          if (!view) return;
          // The hold ends before the event is raised, so listeners that redraw the menu find the
          // top bar released.
          if (TopBar* bar = view->topBar.get()) bar->ReleaseTrophies();
          view->OnFlightFinished.Invoke();
        });
  }
  Ref<ResultsView> self(this);
  // Does not wait for the flight. The view is deactivated rather than destroyed, so the flight's
  // callbacks can still reach it through their Ref.
  UiFader::FadeOut(gameObject(), FadeTime)->OnComplete([self] {
    if (ResultsView* view = self.get()) view->gameObject().SetActive(false);
  });
}

ResultsView& ResultsView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("ResultsView", parent);
  menu::Blocker("Dim", root);
  GameObject& window = menu::Panel("Window", root, {0, -10}, {1360, 760}, true);
  GameObject& banner = menu::Panel("Banner", window, {0, 350}, {760, 130});
  menu::InkLabel("Title", banner, {}, {700, 110}, "MATCH RESULTS", 62);

  GameObject& stage = menu::Panel("HeroStage", window, {-340, 10}, {560, 520});
  GameObject& hero = menu::Picture("HeroImage", stage, {0, 40}, {440, 440}, "HeroIconMottlewhisk");
  GameObject& gun = menu::Picture("GunImage", stage, {90, -170}, {300, 130}, "ShotgunIcon");

  GameObject& rankLine = UiFactory::Node("RankLine", window, {300, 150}, {640, 140});
  GameObject& rank = menu::Label("RankText", rankLine, {}, {640, 130}, "Your Rank: 1", 80, menu::Gold);
  GameObject& trophyLine = menu::Panel("TrophyLine", window, {300, -20}, {520, 150}, false);
  GameObject& trophyIcon = menu::Picture("TrophyIcon", trophyLine, {-160, 0}, {130, 130}, "Trophy");
  GameObject& trophies = menu::InkLabel("TrophiesText", trophyLine, {70, 0}, {300, 130}, "+0", 84);
  GameObject& progress = menu::Bar("ProgressBar", window, {300, -150}, {520, 50});
  GameObject& proceed =
      menu::Button("ProceedButton", window, {300, -260}, {480, 150}, "PROCEED", menu::ButtonStyle::Green, 62);

  // mainMenu, topBar and floaters are left empty here, as those views are built elsewhere;
  // MenuViews::Build sets them afterwards.
  auto& view = root.AddComponent<ResultsView>();
  view.rankLine = rankLine;
  view.rankText = menu::TextOf(rank);
  view.trophyLine = trophyLine;
  view.trophiesText = menu::TextOf(trophies);
  // The flight starts from the trophy icon, not from the centre of its line.
  view.trophyFloaterStart = *trophyIcon.GetComponent<RectTransform>();
  view.progressBar = progress;
  view.proceedButton = *proceed.GetComponent<engine::Button>();
  view.heroImage = menu::ImageOf(hero);
  view.gunImage = menu::ImageOf(gun);
  Ref<ResultsView> self(view);
  proceed.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (ResultsView* v = self.get()) v->Close();
  });
  // StartShow activates the root itself, so callers need no separate step.
  root.SetActive(false);
  return view;
}

}  // namespace bb
