/*
 * Builds the overlay players see before a match and switches it between its waiting, countdown and
 * fight states. Build lays out the nodes once and stores handles to them. The three state setters
 * go through Show, which turns four containers on or off together, so the setters decide which
 * title is visible. Setup is separate: it fills the card row from the character list and can run
 * in any state.
 */
#include "match/hud/LineupView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "match/hud/HudStyle.h"
#include "meta/SpriteScriptable.h"

namespace bb {

// Two passes over the same list keep the match's order inside both groups. For example, the names
// A, (empty), Me (local), B come out as Me, A, B.
std::vector<LineupEntry> LineupOrder(const std::vector<LineupEntry>& characters) {
  std::vector<LineupEntry> order;
  for (const LineupEntry& entry : characters) {
    if (!entry.name.empty() && entry.isLocal) order.push_back(entry);
  }
  for (const LineupEntry& entry : characters) {
    if (!entry.name.empty() && !entry.isLocal) order.push_back(entry);
  }
  return order;
}

// Activating the view itself first means a state call also brings the overlay back after the fight
// text has hidden it. A container whose handle is empty is skipped.
void LineupView::Show(bool rest, bool waiting, bool timeLeft, bool fight) {
  gameObject().SetActive(true);
  if (restContainer) restContainer->SetActive(rest);
  if (waitingForPlayersContainer) waitingForPlayersContainer->SetActive(waiting);
  if (timeLeftContainer) timeLeftContainer->SetActive(timeLeft);
  if (fightTextContainer) fightTextContainer->SetActive(fight);
}

void LineupView::SetWaitingForPlayersVisible() { Show(true, true, false, false); }

void LineupView::SetTimeLeft(int seconds) {
  Show(true, false, true, false);
  if (engine::Text* text = timeLeftText.get()) text->text = std::to_string(seconds);
  if (engine::GameObject* container = timeLeftContainer.get()) {
    // The running tween is stopped before the scale is reset; otherwise the pop of the previous
    // number could keep writing the scale while the new one shrinks from 1.6 to 1.
    engine::UiTweens::Kill(*container);
    container->transform().localScale = {1.6f, 1.6f, 1};
    engine::UiTweens::Scale(*container, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack);
  }
}

void LineupView::SetFightTextVisible() {
  Show(false, false, false, true);
  if (engine::GameObject* fight = fightTextContainer.get()) {
    engine::UiTweens::Kill(*fight);
    fight->transform().localScale = {0.4f, 0.4f, 1};
    engine::UiTweens::Scale(*fight, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
  }
  // The callback runs 0.8 s later, when the view may already be gone, so it holds a handle and
  // checks it rather than keeping a plain reference.
  engine::Ref<engine::GameObject> view(gameObject());
  auto hide = engine::Tweener::CreateSequence();
  hide->AppendInterval(HideAfterFight).AppendCallback([view] {
    if (engine::GameObject* object = view.get()) object->SetActive(false);
  });
  hide->SetTarget(this).SetLink(gameObject().lifeToken());
}

// A table that was set or found is kept in `pictures`. A failure is logged and leaves the pointer
// null, so the next rebuild of the cards tries again.
const SpriteScriptable* LineupView::Pictures() {
  if (pictures) return pictures;
  try {
    pictures = &SpriteScriptable::Instance();
  } catch (const std::exception& e) {
    engine::Log::Error("Hud", "the lineup has no hero pictures: {}", e.what());
  }
  return pictures;
}

// Only the count of named characters is compared, so a frame-by-frame call is cheap, and a new
// name or hero type at an unchanged count leaves the cards alone. The count starts at 0, so a list
// without names does nothing at first.
void LineupView::Setup(const std::vector<LineupEntry>& characters) {
  const int named = static_cast<int>(
      std::count_if(characters.begin(), characters.end(), [](const LineupEntry& e) { return !e.name.empty(); }));
  if (named == currentCount) return;
  currentCount = named;
  for (const engine::Ref<PlayerMatchItem>& item : existing) {
    if (PlayerMatchItem* card = item.get()) {
      card->gameObject().SetActive(false);  // out of the row now; destruction waits for the frame end
      engine::GameObject::Destroy(card->gameObject());
    }
  }
  existing.clear();
  engine::GameObject* parent = playerMatchItemParent.get();
  if (!parent) return;
  const SpriteScriptable* table = Pictures();
  for (const LineupEntry& entry : LineupOrder(characters)) {
    PlayerMatchItem& item = PlayerMatchItem::Build(*parent);
    // Without the picture table the cards are still built, with empty picture names, so the player
    // names stay visible.
    item.Setup(table ? table->GetHeroIcon(entry.heroType) : std::string(),
               table ? table->GetGun(entry.heroType) : std::string(), entry.name, entry.isLocal);
    existing.push_back(item);
  }
}

LineupView& LineupView::Build(engine::GameObject& parent) {
  engine::GameObject& view =
      engine::UiFactory::Image("Lineup", parent, {}, {}, engine::Color::FromBytes(16, 10, 36, 170));
  view.GetComponent<engine::RectTransform>()->StretchToParent();
  // The backdrop covers the whole parent; as a raycast target it would catch presses meant for
  // what lies beneath it.
  view.GetComponent<engine::Image>()->raycastTarget = false;

  // Cards and goal line share this parent, so Show removes both with one switch when the fight
  // text appears.
  engine::GameObject& rest = engine::UiFactory::Node("Rest", view, {0, -60}, {1800, 300});
  engine::GameObject& cards = engine::UiFactory::Node("Cards", rest, {0, 0}, {1800, PlayerMatchItem::Size.y});
  auto& row = cards.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 14;
  row.childAlignment = engine::ChildAlignment::MiddleCenter;
  HudLabel("Goal", rest, {0, -200}, {1400, 50}, "Last one standing wins!", 34, engine::Color::FromBytes(226, 232, 255));

  engine::GameObject& waiting = engine::UiFactory::Node("WaitingForPlayers", view, {0, 250}, {1200, 100});
  HudLabel("Text", waiting, {}, {1200, 100}, "Waiting for players...", 64);

  engine::GameObject& timeLeft = engine::UiFactory::Node("TimeLeft", view, {0, 270}, {240, 240});
  HudPicture("Burst", timeLeft, {}, {240, 240}, "CountdownBurst", {}, engine::Color::FromBytes(255, 154, 31));
  engine::GameObject& number = HudLabel("Number", timeLeft, {0, 4}, {240, 200}, "3", 140);
  number.GetComponent<engine::Text>()->outlineWidth = 7;

  engine::GameObject& fight = engine::UiFactory::Node("FightText", view, {0, 40}, {1200, 260});
  engine::GameObject& fightLabel = HudLabel("Text", fight, {}, {1200, 260}, "FIGHT!", 200, HudGold);
  fightLabel.GetComponent<engine::Text>()->outlineWidth = 10;

  auto& lineup = view.AddComponent<LineupView>();
  lineup.playerMatchItemParent = cards;
  lineup.restContainer = rest;
  lineup.waitingForPlayersContainer = waiting;
  lineup.timeLeftContainer = timeLeft;
  lineup.timeLeftText = *number.GetComponent<engine::Text>();
  lineup.fightTextContainer = fight;
  // This runs after the handles are stored, because Show skips empty ones and would leave all the
  // titles visible at once.
  lineup.SetWaitingForPlayersVisible();
  return lineup;
}

}  // namespace bb
