#pragma once
// The trophy road: every milestone of the game data on one horizontal track, scrolled by drag, wheel or
// keys. Opening it rebuilds the track from the profile and scrolls to the first reached milestone not yet
// claimed (else the next goal); claiming rebuilds it where it is. The menu controller shows the view
// (Show, or a fader over it) and routes its events: OnRequestOpenRewardsView to the reward reveal, OnClosing
// to the main menu.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "meta/road/TrophyRoadTrackItem.h"

namespace bb {

class TrophyRoadView : public engine::Cloneable<TrophyRoadView> {
 public:
  // The margin of the scroll into view: a target further along comes to rest with its right edge this far
  // inside the viewport (a little left of its middle).
  static constexpr float ScrollMargin = -800;
  static constexpr float SpacerWidth = 640;
  static constexpr int SpacerCount = 2;

  // Builders of one milestone item and of one spacer under the track's container.
  std::function<TrophyRoadTrackItem&(engine::GameObject&)> trackItemTemplate = &TrophyRoadTrackItem::Build;
  std::function<engine::GameObject&(engine::GameObject&)> emptyTemplate;
  engine::Ref<engine::RectTransform> trackItemParent;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Text> trophiesText;
  std::vector<engine::Ref<TrophyRoadTrackItem>> trackItems;
  std::vector<engine::Ref<engine::GameObject>> empties;

  engine::UiEvent<RewardType, std::int32_t> OnRequestOpenRewardsView;
  engine::UiEvent<> OnClosing;

  // Builds the view (hidden) over the whole of `parent`, a safe-area panel.
  static TrophyRoadView& Build(engine::GameObject& parent);

  // Rebuilds the track from the profile and the game data; scrolls to the interesting milestone when asked.
  void RefreshTrophyRoad(bool updatePosition);
  // A milestone was tapped: claims it when it can be claimed (sound, reward reveal event, reward into the
  // profile, saved, track rebuilt in place), else plays the refusal sound and changes nothing.
  void TrackItemOnOnClicked(TrophyRoadTrackItem& item);
  // The close button and the back key: sound, OnClosing, fade out, hidden. Nothing when not showing.
  void Close();

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShowing() const { return gameObject().activeInHierarchy(); }

  // Keys: scroll by whole milestones; claim the first milestone waiting (Enter).
  void ScrollByItems(int items);
  bool ClaimFirstClaimable();

  // The item of a milestone, or nullptr.
  TrophyRoadTrackItem* ItemFor(std::int32_t milestone) const;
  const TrophyRoadTrackItem* ScrollTarget() const { return scrollTarget_.get(); }

 private:
  engine::Ref<TrophyRoadTrackItem> scrollTarget_;
};

}  // namespace bb
