/*
 * Builds the instruction plate and switches it by activating its whole object, so the label, a
 * child of the plate, appears and disappears with it.
 */
#include "tutorial/TutorialPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "match/hud/HudStyle.h"

namespace bb {

// The message is kept even when no label is attached, and the label is changed before the plate is
// activated, so the previous instruction does not flash up.
void TutorialPanel::Show(const std::string& message) {
  message_ = message;
  if (text) text->text = message;
  Show();
}

void TutorialPanel::Show() { gameObject().SetActive(true); }

void TutorialPanel::Hide() { gameObject().SetActive(false); }

bool TutorialPanel::shown() const { return gameObject().activeSelf(); }

TutorialPanel& TutorialPanel::Build(engine::GameObject& canvas) {
  // Below the top edge's notch and clear of the sticks at the bottom corners; wide enough for the longest
  // instruction in two lines.
  engine::GameObject& plate = HudPicture("TutorialPanel", canvas, {0, 0}, {1380, 200}, "HudPlate");
  auto* rect = plate.GetComponent<engine::RectTransform>();
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, -150};
  // Leaves a margin inside the plate: 40 units left and right (1380 against 1300) and 10 above and
  // below (200 against 180).
  engine::GameObject& label = HudLabel("TutorialText", plate, {0, 0}, {1300, 180}, "", 54, HudGold);
  auto* labelRect = label.GetComponent<engine::RectTransform>();
  labelRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  labelRect->pivot = {0.5f, 0.5f};
  labelRect->anchoredPosition = {0, 0};
  auto& panel = plate.AddComponent<TutorialPanel>();
  panel.text = label.GetComponent<engine::Text>();
  panel.text->wrap = true;
  plate.SetActive(false);
  return panel;
}

}  // namespace bb
