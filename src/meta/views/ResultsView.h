#pragma once
// The results of the last match, shown over the main menu: the hero and its gun, then one after another
// "Your Rank: n", the trophy change ("+20", or the plain number for 0 or a loss) and the proceed button,
// each growing in. Proceed (Close) plays UIClick and fades the view out; with a gain it also flies that
// many trophies from the trophy line to the top bar's trophy counter, counting the counter and the main
// menu's trophy bar up by one per arrival, and raises OnFlightFinished when the last has landed (at once
// without a gain) so that the menu redraws the main menu by its own rule. The view reads nothing itself:
// StartShow takes a ResultsState. Frame thread only.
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

class FloaterManager;
class MainMenuView;
class PlayerModel;
class ProtoData;
class TopBar;

struct ResultsState {
  int matchPosition = 1;
  // Trophies gained (or lost) in the match, already added to `trophiesAfter`.
  int trophyAmount = 0;
  int trophiesAfter = 0;
  HeroType hero = HeroType::ShotGunner;
  // The milestone the count before the match was working towards, and the one before it (0 for none):
  // the trophy bar fills between them as the trophies land.
  int goalMilestone = 0;
  int previousMilestone = 0;

  static ResultsState From(const PlayerModel& profile, const ProtoData& data, int matchPosition, int trophyAmount);
  // The bar's fill for a count: the share of the span to the goal, full from the goal on.
  float FillFor(int trophies) const;
};

class ResultsView : public engine::Cloneable<ResultsView> {
 public:
  static constexpr float FadeTime = 0.5f;

  engine::Ref<engine::GameObject> rankLine;
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::GameObject> trophyLine;
  engine::Ref<engine::Text> trophiesText;
  engine::Ref<engine::RectTransform> trophyFloaterStart;
  engine::Ref<engine::GameObject> progressBar;
  engine::Ref<engine::Button> proceedButton;
  engine::Ref<engine::Image> heroImage;
  engine::Ref<engine::Image> gunImage;
  // Where the trophies go and what counts up; any of them may be missing (nothing flies without a manager).
  engine::Ref<MainMenuView> mainMenu;
  engine::Ref<TopBar> topBar;
  engine::Ref<FloaterManager> floaters;
  engine::UiEvent<> OnFlightFinished;

  // "+n" for a gain, the plain number otherwise.
  static std::string TrophyChangeText(int trophyAmount);

  // Shows the view and runs the reveal: 0.2 s, rank line, 0.4 s, trophy line, 0.4 s, proceed button.
  void StartShow(const ResultsState& state);
  // Bound to the proceed button.
  void Close();

  static ResultsView& Build(engine::GameObject& parent);

 private:
  static void GrowIn(engine::GameObject* object);
  ResultsState state_;
  bool closing_ = false;
};

}  // namespace bb
