#pragma once
// The matchmaking screen: a title, the "Players found n/8" line with eight seats that light up as the count
// grows, a tip, and a cancel button that raises OnCancelClicked. The menu drives it: ShowSearch or
// ShowTutorial when a search starts, SetPlayersFound as its count advances. errorPopupTimer counts the
// seconds without progress (reset when shown and by ResetProgressTimer); past TimeOut the menu raises the
// "Connection error" popup. Frame thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class SearchingPlayersView : public engine::Cloneable<SearchingPlayersView> {
 public:
  static constexpr int Seats = 8;
  static constexpr float TimeOut = 25.0f;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> subtitleText;
  engine::Ref<engine::Text> tipTitle;
  engine::Ref<engine::Text> tipBody;
  engine::Ref<engine::Button> cancelButton;
  std::vector<engine::Ref<engine::GameObject>> seatLights;
  std::vector<std::string> tipTexts;
  float errorPopupTimer = 0;
  engine::UiEvent<> OnCancelClicked;

  // "Players found {0}/8" with the count in place of {0}.
  static std::string PlayersFoundText(int found);

  // Title "SEARCHING FOR PLAYERS", "Players found 1/8", tip title "TIP:" and the tip at `tipIndex` (a random
  // one when it is out of range; no tip text with an empty list).
  void ShowSearch(int tipIndex = -1);
  // "Loading Tutorial..." twice and the tutorial's own tip; no seats.
  void ShowTutorial();
  // The count shown (clamped to 0..8) and as many lit seats.
  void SetPlayersFound(int found);
  int PlayersFound() const { return found_; }
  void ResetProgressTimer() { errorPopupTimer = 0; }
  bool TimedOut() const { return errorPopupTimer > TimeOut; }
  // Bound to the cancel button: raises OnCancelClicked and plays UIClick.
  void CancelClicked();

  void OnEnable() override;
  void Update() override;

  static SearchingPlayersView& Build(engine::GameObject& parent);

 private:
  void ShowSeats(bool shown);
  int found_ = 1;
};

}  // namespace bb
