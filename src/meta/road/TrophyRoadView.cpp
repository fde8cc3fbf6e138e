/*
 * Builds the trophy road screen in code and keeps its track in step with the player's profile.
 * Build leaves the view inactive with an empty track; RefreshTrophyRoad fills it, making one item
 * per milestone and binding each item's click to TrackItemOnOnClicked. A tap on a claimable
 * milestone raises the reward event, claims, saves and then runs RefreshTrophyRoad again. A
 * rebuild replaces what trackItems, empties and scrollTarget_ hold, so references to items must
 * not be kept across one.
 */
#include "meta/road/TrophyRoadView.h"

#include <optional>
#include <string>

#include "data/ProtoData.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiScrollRectExtensions.h"
#include "engine/ui/UiSystem.h"
#include "meta/PlayerModel.h"
#include "meta/ui/MetaUi.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

// Item height plus the row's padding of 20 above and 20 below: 660 + 40 = 700.
constexpr float RoadHeight = TrophyRoadTrackItem::Height + 40;

// Left inactive, like a freshly built track item; RefreshTrophyRoad switches on what the template
// returns.
GameObject& BuildSpacer(GameObject& parent) {
  GameObject& spacer = engine::UiFactory::Node("Empty", parent, {}, {TrophyRoadView::SpacerWidth, 10});
  spacer.SetActive(false);
  return spacer;
}

// Pins the rect to its parent's top edge at full width. The pivot is the top middle, so y moves
// that edge: the header's 10 lifts it 10 units above the parent's top.
void StretchTop(RectTransform& rect, float height, float y) {
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, height};
  rect.anchoredPosition = {0, y};
}

}  // namespace

TrophyRoadView& TrophyRoadView::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Node("TrophyRoadView", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);

  // A backdrop that takes every tap, so nothing of the menu beneath reacts.
  GameObject& backdrop = engine::UiFactory::Image("Backdrop", root, {}, {}, Night.WithAlpha(0.94f));
  auto* backdropRect = backdrop.GetComponent<RectTransform>();
  backdropRect->StretchToParent();
  // Under stretched anchors sizeDelta is added to the parent's size, so 600 reaches 300 units past
  // each side.
  backdropRect->sizeDelta = {600, 600};  // past the safe area's edges to the screen's

  GameObject& header = Panel("Header", root, {}, {}, "PanelDark", Plum);
  StretchTop(*header.GetComponent<RectTransform>(), 130, 10);
  Picture("TrophyIcon", header, {-870, -8}, {92, 92}, "Trophy", Gold)
      .GetComponent<RectTransform>()
      ->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  Label("Title", header, {-510, -6}, {560, 90}, "TROPHY ROAD", 64, engine::TextAlign::Left, Gold);
  GameObject& count = Panel("Trophies", header, {520, -6}, {300, 84}, "Slot", Mist);
  count.GetComponent<engine::Image>()->color = Night.WithAlpha(0.9f);
  Picture("Icon", count, {-104, 0}, {64, 64}, "Trophy", Gold);
  GameObject& countText = Label("Value", count, {34, 0}, {200, 70}, "0", 46, engine::TextAlign::Center, Cream);

  GameObject& close = IconButton("CloseButton", header, {0, 0}, 104, "Close", "ButtonRed", Warning);
  auto* closeRect = close.GetComponent<RectTransform>();
  // Anchors first, then position: the offset counts from the anchor, here the header's right edge,
  // so the button keeps its distance from that edge at any width.
  closeRect->SetAnchors({1, 0.5f}, {1, 0.5f});
  closeRect->anchoredPosition = {-80, -6};

  // The track: a viewport over a content row that grows with its items.
  GameObject& road = engine::UiFactory::Image("Road", root, {0, -40}, {0, RoadHeight}, Color::Clear());
  auto* roadRect = road.GetComponent<RectTransform>();
  roadRect->SetAnchors({0, 0.5f}, {1, 0.5f});
  roadRect->sizeDelta = {0, RoadHeight};
  GameObject& bed = Panel("Bed", road, {0, TrophyRoadTrackItem::BarY}, {0, 96}, "PanelDark", Plum);
  bed.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
  bed.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& viewport = engine::UiFactory::Node("Viewport", road);
  viewport.GetComponent<RectTransform>()->StretchToParent();
  viewport.AddComponent<engine::RectMask>();
  GameObject& content = engine::UiFactory::Node("Content", viewport, {}, {RoadHeight, RoadHeight});
  auto* contentRect = content.GetComponent<RectTransform>();
  // Anchor and pivot share the top left corner, so the content grows to the right when the fitter
  // widens it and the first milestone stays in place.
  contentRect->anchorMin = contentRect->anchorMax = {0, 1};
  contentRect->pivot = {0, 1};
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.padding = {80, 0, 20, 20};
  row.childAlignment = engine::ChildAlignment::MiddleLeft;
  content.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  auto& scroll = road.AddComponent<engine::ScrollRect>();
  scroll.content = *contentRect;
  scroll.viewport = *viewport.GetComponent<RectTransform>();
  scroll.vertical = false;
  scroll.scrollSensitivity = 120;

  GameObject& hint =
      Label("Hint", root, {0, 0}, {1400, 60}, "Win matches to earn trophies. Tap a reached milestone to claim it.", 32,
            engine::TextAlign::Center, Mist, false);
  auto* hintRect = hint.GetComponent<RectTransform>();
  hintRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  hintRect->anchoredPosition = {0, 60};

  auto& view = root.AddComponent<TrophyRoadView>();
  // RefreshTrophyRoad adds no spacers while emptyTemplate is unset.
  view.emptyTemplate = &BuildSpacer;
  view.trackItemParent = *contentRect;
  view.scrollRect = scroll;
  view.trophiesText = TextOf(countText);
  engine::Ref<TrophyRoadView> self(view);
  close.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->Close();
  });
  return view;
}

void TrophyRoadView::RefreshTrophyRoad(bool updatePosition) {
  for (auto& item : trackItems) {
    if (!item) continue;
    // Switched off first, so that an old item cannot show or take room in the row beside the new
    // ones, should its destruction come later.
    item->gameObject().SetActive(false);
    GameObject::Destroy(item->gameObject());
  }
  trackItems.clear();
  scrollTarget_.Reset();

  PlayerModel& profile = PlayerModel::Instance();
  // Without game data the milestone list stays empty: the old items still go, and only the spacers
  // are built.
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (trophiesText) trophiesText->text = std::to_string(profile.Trophies);
  std::vector<TrophyRoadMilestone> milestones;
  if (data) milestones = TrophyRoad(profile, *data).Milestones();
  // An index into the milestone list, found before any item exists; the loop below turns it into
  // the item built for it.
  const auto target = TrophyRoad::ScrollTargetIndex(milestones);
  for (std::size_t i = 0; i < milestones.size() && trackItemParent; ++i) {
    TrophyRoadTrackItem& item = trackItemTemplate(trackItemParent->gameObject());
    item.gameObject().SetActive(true);
    trackItems.emplace_back(item);
    item.Setup(milestones[i], profile.Trophies);
    // Keeps one tap to one call of TrackItemOnOnClicked, whatever the template may have bound.
    item.OnClicked.RemoveAllListeners();
    engine::Ref<TrophyRoadView> self(this);
    item.OnClicked.AddListener([self](TrophyRoadTrackItem& tapped) {
      if (self) self->TrackItemOnOnClicked(tapped);
    });
    if (target && *target == i) scrollTarget_ = item;
  }

  // The spacers are rebuilt as well, because they have to come after the new items in the row; old
  // ones would stand before them.
  for (auto& spacer : empties) {
    if (!spacer) continue;
    spacer->SetActive(false);
    GameObject::Destroy(*spacer);
  }
  empties.clear();
  // Two spacers of 640 add 1280 units of empty track after the last milestone, so late milestones
  // can also be scrolled well into the viewport.
  for (int i = 0; i < SpacerCount && trackItemParent && emptyTemplate; ++i) {
    GameObject& spacer = emptyTemplate(trackItemParent->gameObject());
    spacer.SetActive(true);
    empties.emplace_back(spacer);
  }

  // Done last, with items and spacers in place, because the range of the scroll depends on the
  // content's full width.
  if (updatePosition && scrollRect && scrollTarget_) {
    if (auto* rect = scrollTarget_->gameObject().GetComponent<RectTransform>()) {
      engine::UiScrollRectExtensions::EnsureScrollVisibleHorizontal(*scrollRect, *rect, ScrollMargin);
    }
  }
}

void TrophyRoadView::TrackItemOnOnClicked(TrophyRoadTrackItem& item) {
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  PlayerModel& profile = PlayerModel::Instance();
  // Copied out now: the rebuild at the end destroys the item, so it must not be read after that.
  const std::int32_t milestone = item.milestone;
  std::optional<TrophyRoadMilestone> tapped;
  // The state is worked out afresh from the profile instead of taken from the item, so an item
  // that is out of date cannot bring a second claim.
  if (data) {
    for (const TrophyRoadMilestone& m : TrophyRoad(profile, *data).Milestones()) {
      if (m.milestone == milestone) {
        tapped = m;
        break;
      }
    }
  }
  // Missing game data leaves tapped empty and ends here too, which is why data can be dereferenced
  // below.
  if (!tapped || !tapped->Claimable()) {
    metaui::PlaySound(AudioClipType::UIBoop);
    return;
  }
  metaui::PlaySound(AudioClipType::UIClick);
  // Listeners run before the claim, so they still see the profile without this reward; they get
  // the type and amount as arguments.
  OnRequestOpenRewardsView.Invoke(tapped->reward, tapped->amount);
  TrophyRoad(profile, *data).Claim(milestone);
  // Saved at once: the claim must not depend on the reward reveal being watched to its end.
  PlayerModel::Save();
  RefreshTrophyRoad(false);
}

void TrophyRoadView::Close() {
  if (!IsShowing()) return;
  metaui::PlaySound(AudioClipType::UIClick);
  OnClosing.Invoke();
  engine::Ref<TrophyRoadView> self(this);
  // OnClosing has already gone out by now; only hiding the view waits for the end of the
  // half-second fade.
  engine::UiFader::FadeOut(gameObject(), 0.5f)->OnComplete([self] {
    if (self) self->Hide();
  });
}

// The sign is turned round: 2 items ahead scroll by -600 canvas units, 2 items back by 600.
void TrophyRoadView::ScrollByItems(int items) {
  if (!scrollRect) return;
  scrollRect->ScrollBy({-TrophyRoadTrackItem::Width * static_cast<float>(items), 0});
}

bool TrophyRoadView::ClaimFirstClaimable() {
  for (auto& item : trackItems) {
    if (item && item->IsClaimable()) {
      TrackItemOnOnClicked(*item);
      // The loop must end here: the call above may have rebuilt trackItems, which leaves its
      // iterators invalid. True means that a tap was passed on, even if the fresh check then
      // refused it.
      return true;
    }
  }
  return false;
}

// Looks for the milestone's own number, not its position in the list. The pointer holds only until
// the next RefreshTrophyRoad.
TrophyRoadTrackItem* TrophyRoadView::ItemFor(std::int32_t milestone) const {
  for (const auto& item : trackItems) {
    if (item && item->milestone == milestone) return item.get();
  }
  return nullptr;
}

}  // namespace bb
