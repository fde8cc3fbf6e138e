/*
 * Builds a lineup card and fills it for one player. Build leaves the pictures and the name empty,
 * so a card needs Setup before it has anything to show. Setup can run again on the same card,
 * since it replaces both pictures, the name and the colours; a part whose reference is empty is
 * skipped.
 */
#include "match/hud/PlayerMatchItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/HudStyle.h"

namespace bb {

void PlayerMatchItem::Setup(const std::string& heroPicture, const std::string& gunPicture, const std::string& name,
                            bool isLocal) {
  highlighted = isLocal;
  if (engine::Image* bg = playerBg.get()) {
    SetHudPicture(*bg, isLocal ? "LineupCardLocal" : "LineupCard", {},
                  isLocal ? engine::Color::FromBytes(255, 176, 32) : engine::Color::FromBytes(74, 92, 196));
  }
  if (engine::Image* hero = playerImage.get()) {
    SetHudPicture(*hero, heroPicture, {}, engine::Color::Clear());
    // The slot is a fixed square, so the picture keeps its own proportions inside it rather than
    // being stretched.
    hero->preserveAspect = true;
  }
  if (engine::Image* gun = gunImage.get()) {
    SetHudPicture(*gun, gunPicture, {}, engine::Color::Clear());
    gun->preserveAspect = true;
  }
  if (engine::Text* text = nameText.get()) {
    text->text = name;
    // Long names shrink to the card's name plate, or they run over its rim into the neighbours'.
    FitLabel(*text, NamePlateWidth - 2 * NameMargin, 26);
    text->color = isLocal ? engine::Color::White() : engine::Color::FromBytes(226, 232, 255);
  }
}

PlayerMatchItem& PlayerMatchItem::Build(engine::GameObject& parent) {
  engine::GameObject& card = HudPicture("PlayerMatchItem", parent, {}, Size, "LineupCard");
  engine::GameObject& hero = HudPicture("Hero", card, {0, 42}, {176, 176}, "", {}, engine::Color::Clear());
  engine::GameObject& gun = HudPicture("Gun", card, {14, -38}, {150, 56}, "", {}, engine::Color::Clear());
  // The label is 164 - 2 * 7 = 150 units wide with text size 26, the same width and size that
  // Setup hands to FitLabel; change them together.
  engine::GameObject& name =
      HudLabel("Name", card, {0, NamePlateCentreY}, {NamePlateWidth - 2 * NameMargin, 44}, "", 26);
  name.GetComponent<engine::Text>()->outlineWidth = 2;
  auto& item = card.AddComponent<PlayerMatchItem>();
  item.playerBg = *card.GetComponent<engine::Image>();
  item.playerImage = *hero.GetComponent<engine::Image>();
  item.gunImage = *gun.GetComponent<engine::Image>();
  item.nameText = *name.GetComponent<engine::Text>();
  return item;
}

}  // namespace bb
