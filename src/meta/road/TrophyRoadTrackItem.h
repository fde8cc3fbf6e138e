#pragma once
// One milestone on the trophy road: its threshold, its reward's picture and amount, the bar of the trophies
// from the milestone before, and its state (locked, claimable with a pulsing claim button, claimed with a
// check mark, the next goal with the player's trophy pointer on the bar). A tap anywhere on it raises
// OnClicked; the road decides what the tap does.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "meta/road/TrophyRoad.h"
#include "services/widgets/Widgets.h"

namespace bb {

class TrophyRoadTrackItem : public engine::Cloneable<TrophyRoadTrackItem> {
 public:
  // The item's size on the track, in canvas units.
  static constexpr float Width = 300;
  static constexpr float Height = 660;
  // Where the progress bar runs, below the item's middle; the road lays its bed under the bars.
  static constexpr float BarY = -218;

  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::GameObject> collectedIcon;
  engine::Ref<engine::GameObject> collectableGroup;
  engine::Ref<engine::Image> progressBarFillImage;
  engine::Ref<engine::GameObject> nextGoal;
  engine::Ref<ScaleUpAndDown> collectButton;
  engine::Ref<engine::Text> goalText;
  engine::Ref<engine::Text> rewardAmountText;
  engine::Ref<engine::Text> progressPointerText;
  engine::Ref<engine::RectTransform> trophyPointer;
  engine::Ref<engine::RectTransform> progressBar;
  engine::Ref<engine::Image> card;                // the reward's card, dimmed while locked or once claimed
  engine::Ref<engine::GameObject> lockedMark;     // a small padlock on a milestone not reached
  engine::Ref<engine::GameObject> unlockCaption;  // "NEW HERO" where a hero unlock shows no amount
  engine::UiEvent<TrophyRoadTrackItem&> OnClicked;
  std::int32_t milestone = 0;

  // Builds an item (inactive) under the track's container; the road's item template.
  static TrophyRoadTrackItem& Build(engine::GameObject& parent);

  // Shows one milestone; `trophies` is the player's count for the pointer.
  void Setup(const TrophyRoadMilestone& milestone, std::int32_t trophies);
  // Bound to the item's button: raises OnClicked with this item.
  void Clicked();

  bool IsClaimable() const { return claimable_; }

 private:
  bool claimable_ = false;
};

}  // namespace bb
