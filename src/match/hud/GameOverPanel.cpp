/*
 * Builds and shows the screen that ends a match. Build makes a dimmed panel over the whole parent
 * with three alternative looks, a sub-text and a button, stores references to them and leaves the
 * panel hidden. Show turns the panel on, picks the look that matches the result and pops it up; a
 * button press is passed on through onReturnToMenu.
 */
#include "match/hud/GameOverPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "match/hud/HudStyle.h"

namespace bb {

void GameOverPanel::Show(const GameOverLook& look) {
  gameObject().SetActive(true);
  shown_ = look.look;
  if (victoryLook) victoryLook->SetActive(look.look == ResultLook::Victory);
  if (defeatLook) defeatLook->SetActive(look.look == ResultLook::Defeat);
  if (timedLook) timedLook->SetActive(look.look == ResultLook::Timed);
  // Filled in for every result, but the label is a child of the timed look and so appears only
  // with it.
  if (engine::Text* text = winningPlayerText.get()) text->text = look.winnerText;
  // The sub-text hangs on the panel itself, so hiding the timed look would not hide it; it needs
  // its own test.
  if (subTextObject) subTextObject->SetActive(look.look == ResultLook::Timed && look.showSubText);
  // Only the look just switched on is animated, growing from 0.4 to full size. Setting the start
  // scale here lets the pop play again on a later Show.
  for (engine::GameObject* shown : {victoryLook.get(), defeatLook.get(), timedLook.get()}) {
    if (!shown || !shown->activeSelf()) continue;
    shown->transform().localScale = {0.4f, 0.4f, 1};
    engine::UiTweens::Scale(*shown, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack);
  }
}

namespace {

engine::GameObject& Look(const std::string& name, engine::GameObject& parent, const std::string& frame,
                         const std::string& title, const engine::Color& fallback) {
  engine::GameObject& look = engine::UiFactory::Node(name, parent, {0, 150}, {960, 300});
  HudPicture("Ribbon", look, {}, {960, 300}, "ResultRibbon", frame, fallback);
  // The timed look passes an empty title, because Build puts the winner label in that same place
  // and Show supplies its words.
  if (!title.empty()) {
    engine::GameObject& label = HudLabel("Title", look, {0, -12}, {760, 130}, title, 96);
    label.GetComponent<engine::Text>()->outlineWidth = 7;
  }
  return look;
}

}  // namespace

GameOverPanel& GameOverPanel::Build(engine::GameObject& parent) {
  engine::GameObject& panel =
      engine::UiFactory::Image("GameOver", parent, {}, {}, engine::Color::FromBytes(16, 10, 36, 170));
  panel.GetComponent<engine::RectTransform>()->StretchToParent();

  engine::GameObject& victory = Look("Victory", panel, "Victory", "VICTORY!", engine::Color::FromBytes(255, 176, 32));
  engine::GameObject& defeat = Look("Defeat", panel, "Defeat", "DEFEAT", engine::Color::FromBytes(124, 132, 168));
  engine::GameObject& timed = Look("Timed", panel, "Timed", "", engine::Color::FromBytes(58, 141, 255));
  engine::GameObject& winner = HudLabel("Winner", timed, {0, -12}, {760, 130}, "", 84);
  winner.GetComponent<engine::Text>()->outlineWidth = 6;
  engine::GameObject& sub = HudLabel("SubText", panel, {0, -30}, {900, 70}, "wins the match!", 48, HudGold);

  engine::GameObject& back = engine::UiFactory::Button("ReturnToMenu", panel, {0, -250}, {460, 120}, "Back to menu",
                                                       engine::Color::FromBytes(91, 217, 74));
  SetHudPicture(*back.GetComponent<engine::Image>(), "ButtonGreen", {}, engine::Color::FromBytes(91, 217, 74));
  if (auto* label = back.GetComponentInChildren<engine::Text>(true)) {
    label->fontSize = 44;
    label->outlineColor = HudInk;
    label->outlineWidth = 3;
  }

  auto& view = panel.AddComponent<GameOverPanel>();
  view.victoryLook = victory;
  view.defeatLook = defeat;
  view.timedLook = timed;
  view.winningPlayerText = *winner.GetComponent<engine::Text>();
  view.subTextObject = sub;
  view.returnToMenuButton = back;
  // The listener holds a Ref, not the reference itself, so a press after the panel is gone does
  // nothing.
  engine::Ref<GameOverPanel> self(view);
  back.GetComponent<engine::Button>()->onClick.AddListener([self] {
    // The callback is looked up at the press, so it can be set or changed after Build; while
    // unset, the press is ignored.
    if (GameOverPanel* p = self.get(); p && p->onReturnToMenu) p->onReturnToMenu();
  });
  panel.SetActive(false);
  return view;
}

}  // namespace bb
