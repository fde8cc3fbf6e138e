/*
 * Draws a MessageFeed on a fixed column of plates, where plate i shows feed line i, so a new
 * message moves the older ones down a plate. DisplayMessage and Update change the feed first and
 * then call Refresh, which copies its state to the plates. Build makes the plates hidden.
 */
#include "match/hud/MessagePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/HudStyle.h"

namespace bb {

void MessagePanel::DisplayMessage(const HudMessage& message) {
  feed.Push(message);
  Refresh();
}

const engine::Color& MessagePanel::ColorOf(MessageType type) const {
  // Static because the function returns a reference, which must outlive the call even for a value
  // outside the cases.
  static constexpr engine::Color Unknown = engine::Color::White();
  switch (type) {
    case MessageType::Death: return deathColor;
    case MessageType::Kill: return killColor;
    case MessageType::LeftTheGame: return playerLeftTheGameColor;
    case MessageType::Normal: return normalColor;
  }
  return Unknown;
}

void MessagePanel::Update() {
  // Refresh is skipped for an empty feed, so code that clears the feed directly has to call
  // Refresh itself to hide the plates.
  if (feed.lines().empty()) return;
  feed.Advance(engine::Time::deltaTime());
  Refresh();
}

void MessagePanel::Refresh() {
  const auto& shown = feed.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::GameObject* plate = lines[i].get();
    if (!plate) continue;
    const bool used = i < shown.size();
    plate->SetActive(used);
    if (!used) continue;
    if (auto* group = plate->GetComponent<engine::CanvasGroup>()) group->alpha = feed.Opacity(shown[i]);
    // The panel may be hidden (before the fight): its texts are set all the same.
    if (auto* text = plate->GetComponentInChildren<engine::Text>(true)) {
      text->text = shown[i].message.text;
      text->color = ColorOf(shown[i].message.type);
    }
  }
}

MessagePanel& MessagePanel::Build(engine::GameObject& parent, engine::Vec2 position) {
  engine::GameObject& column = engine::UiFactory::Node("Messages", parent, position, {1200, 300});
  auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = 10;
  layout.childAlignment = engine::ChildAlignment::UpperCenter;
  auto& panel = column.AddComponent<MessagePanel>();
  // maxLines is read once here; raising it later adds no plates, and the extra lines would stay
  // unseen.
  for (int i = 0; i < panel.feed.maxLines; ++i) {
    engine::GameObject& plate = HudPlate("Line", column, {}, 58, 30);
    plate.AddComponent<engine::CanvasGroup>();
    HudLabel("Text", plate, {}, {100, 50}, "", 32, engine::Color::White(), engine::TextAlign::Center, true);
    plate.SetActive(false);
    panel.lines.push_back(plate);
  }
  return panel;
}

}  // namespace bb
