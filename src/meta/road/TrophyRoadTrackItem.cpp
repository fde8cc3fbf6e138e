/*
 * Builds and fills one milestone of the trophy road. Build creates the parts once and keeps
 * references to those that change; Setup then shows, hides, colours and labels them from a
 * milestone's state, and can run again on the same item when that state changes. A click is passed
 * on through OnClicked together with the item, and no reward is claimed here.
 */
#include "meta/road/TrophyRoadTrackItem.h"

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "meta/SpriteScriptable.h"
#include "meta/ui/MetaUi.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;

// Height of the card's centre. The glow, goal frame, check and lock are placed from it too, so
// they move with the card.
constexpr float CardY = 40;
constexpr float PointerY = -282;

bool IsUnlock(RewardType reward) {
  // Only the yes or no matters here; the hero that the call fills in is dropped.
  HeroType hero;
  return ProtoData::IsHeroUnlock(reward, hero);
}

}  // namespace

TrophyRoadTrackItem& TrophyRoadTrackItem::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Image("Milestone", parent, {}, {Width, Height}, Color::Clear());
  // The item is still inactive when Build returns, and Setup does not activate it either, so the
  // caller has to.
  root.SetActive(false);
  auto& item = root.AddComponent<TrophyRoadTrackItem>();

  // The claim highlight: a warm glow behind the card and the pulsing claim button under it.
  GameObject& collectable = engine::UiFactory::Node("Collectable", root, {}, {Width, Height});
  GameObject& glow = Picture("Glow", collectable, {0, CardY}, {420, 420}, "RevealRays", Gold.WithAlpha(0.35f));
  glow.GetComponent<engine::Image>()->color = Gold.WithAlpha(0.9f);

  GameObject& nextGoal = engine::UiFactory::Node("NextGoal", root, {}, {Width, Height});
  // The frame is 22 units larger than the card in both directions and is created before it, so 11
  // units of gold show on each side.
  Panel("Frame", nextGoal, {0, CardY}, {262, 282}, "Slot", Gold).GetComponent<engine::Image>()->color = Gold;
  Label("Caption", nextGoal, {0, 286}, {Width, 44}, "NEXT GOAL", 30, engine::TextAlign::Center, Gold);

  GameObject& cardObject = Panel("Card", root, {0, CardY}, {240, 260}, "Slot", Mist);
  // The card, the goal badge and the claim button leave pointer hits to the root, which carries
  // the one Button of the item.
  cardObject.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& icon = Picture("Icon", cardObject, {0, 22}, {168, 168}, "Coin", Gold);
  GameObject& amount = Label("Amount", cardObject, {0, -90}, {230, 60}, "", 50);
  // Shares its place on the card with the amount; Setup shows one of the two, depending on the
  // reward.
  GameObject& unlock =
      Label("Unlock", cardObject, {0, -92}, {230, 50}, "NEW HERO", 34, engine::TextAlign::Center, Gold);

  GameObject& badge = Panel("Goal", root, {0, 224}, {196, 68}, "PanelDark", Plum);
  badge.GetComponent<engine::Image>()->raycastTarget = false;
  Picture("Trophy", badge, {-58, 2}, {54, 54}, "Trophy", Gold);
  GameObject& goal = Label("Value", badge, {26, 0}, {120, 60}, "", 40, engine::TextAlign::Center, Cream);

  // This is only a picture of a button: it has no Button of its own, and pressing it counts as a
  // click on the whole item.
  GameObject& button = Panel("ClaimButton", collectable, {0, -130}, {210, 84}, "ButtonGreen", Grass);
  button.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& claimLabel = Label("Label", button, {0, -3}, {200, 70}, "CLAIM", 38);
  (void)claimLabel;
  auto& pulse = button.AddComponent<ScaleUpAndDown>();
  pulse.scalingFactor = 0.08f;

  GameObject& collected = engine::UiFactory::Node("Collected", root, {}, {Width, Height});
  Picture("Check", collected, {0, CardY + 10}, {150, 150}, "Icons", Grass, "Check");
  Label("Caption", collected, {0, -130}, {Width, 50}, "Claimed", 34, engine::TextAlign::Center, Mist);

  GameObject& locked = Picture("Lock", root, {92, CardY + 108}, {64, 64}, "Icons", Mist, "Lock");

  GameObject& bar = Bar("ProgressBar", root, {0, BarY}, {Width + 2, 40}, "BarFillGold", Gold);
  GameObject& pointer = engine::UiFactory::Node("TrophyPointer", root, {0, PointerY}, {170, 84});
  Picture("Bubble", pointer, {}, {170, 84}, "TrophyPointer", Cream);
  Picture("Trophy", pointer, {-44, -6}, {46, 46}, "Trophy", Gold);
  GameObject& pointerText = Label("Value", pointer, {22, -6}, {100, 50}, "", 36, engine::TextAlign::Center, Ink, true);
  pointerText.GetComponent<engine::Text>()->outlineWidth = 0;

  item.iconImage = *icon.GetComponent<engine::Image>();
  item.collectedIcon = collected;
  item.collectableGroup = collectable;
  item.progressBarFillImage = FillOf(bar);
  item.nextGoal = nextGoal;
  item.collectButton = pulse;
  item.goalText = TextOf(goal);
  item.rewardAmountText = TextOf(amount);
  item.progressPointerText = TextOf(pointerText);
  item.trophyPointer = *pointer.GetComponent<engine::RectTransform>();
  item.progressBar = *bar.GetComponent<engine::RectTransform>();
  item.card = *cardObject.GetComponent<engine::Image>();
  item.lockedMark = locked;
  item.unlockCaption = unlock;

  auto& click = root.AddComponent<engine::Button>();
  // The root's own image is clear, so the button is given the card as its visible graphic.
  click.targetGraphic = *cardObject.GetComponent<engine::Image>();
  // The listener tests this reference before using it, so a click that arrives after the item is
  // gone does nothing.
  engine::Ref<TrophyRoadTrackItem> self(item);
  click.onClick.AddListener([self] {
    if (self) self->Clicked();
  });
  return item;
}

void TrophyRoadTrackItem::Setup(const TrophyRoadMilestone& m, std::int32_t trophies) {
  using namespace metaui;
  milestone = m.milestone;
  // The result is kept because the icon's colour depends on it further down: art is drawn in
  // white, a missing picture in gold.
  const bool pictured = iconImage && SetPicture(*iconImage, SpriteScriptable::Instance().GetRewardIcon(m.reward));
  if (rewardAmountText) rewardAmountText->text = Prefixed('x', m.amount);
  // Has to be set before the pointer is placed at the end, since the pointer's position is read
  // back from this image.
  if (progressBarFillImage) progressBarFillImage->fillAmount = m.Fill();

  claimable_ = m.Claimable();
  SetShown(collectableGroup.get(), claimable_);
  if (collectButton) collectButton->SetEffectActive(claimable_);
  SetShown(collectedIcon.get(), m.collected);
  SetShown(nextGoal.get(), m.isNextGoal);
  if (goalText) goalText->text = std::to_string(m.milestone);
  if (rewardAmountText) SetShown(&rewardAmountText->gameObject(), !IsUnlock(m.reward));
  SetShown(unlockCaption.get(), IsUnlock(m.reward));

  const MilestoneState state = m.State();
  SetShown(lockedMark.get(), state == MilestoneState::Locked);
  if (card) {
    // Reached and Claimable cards both keep their full colour; only locked and claimed ones are
    // dimmed.
    card->color = state == MilestoneState::Locked    ? Color::FromBytes(150, 150, 175)
                  : state == MilestoneState::Claimed ? Color::FromBytes(120, 120, 140)
                                                     : Color::White();
  }
  // A locked milestone shows its reward on a dimmed card, so the road tells what is coming; a claimed one fades.
  if (iconImage) {
    const Color shown = pictured ? Color::White() : Gold;
    iconImage->color = state == MilestoneState::Claimed ? shown.WithAlpha(0.45f) : shown;
  }

  if (!trophyPointer) return;
  SetShown(&trophyPointer->gameObject(), m.isNextGoal);
  // For the other milestones the pointer is hidden, so its text and position may stay out of date
  // until a later Setup makes this item the goal.
  if (!m.isNextGoal) return;
  if (progressPointerText) progressPointerText->text = std::to_string(trophies);
  if (progressBar && progressBarFillImage) {
    // The pointer rides the bar at the fill as displayed; the bar's size is fixed, so no layout pass is needed.
    const float width = progressBar->size().x;
    // On a bar 300 wide, a displayed fill of 0.25 gives 75 - 150 = -75, left of the centre. The
    // bar and the pointer are both centred on the item, so the offset needs no conversion, and the
    // pointer's height is kept.
    const float x = width * progressBarFillImage->displayedFill() - width / 2;
    trophyPointer->anchoredPosition = {x, trophyPointer->anchoredPosition.y};
  }
}

// Raised for every click, whether or not the milestone can be claimed, so the listener has to
// decide what the click means.
void TrophyRoadTrackItem::Clicked() { OnClicked.Invoke(*this); }

}  // namespace bb
