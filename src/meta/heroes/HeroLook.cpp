/*
 * Skins a hero's menu card, preferring a sheet picture and using a flat colour when none can be
 * set.
 */
#include "meta/heroes/HeroLook.h"

#include "meta/ui/MetaUi.h"

namespace bb {

engine::Color HeroLook::CardColour(HeroType hero) {
  switch (hero) {
    case HeroType::Rifler: return engine::Color::FromBytes(47, 125, 225);
    case HeroType::Sniper: return engine::Color::FromBytes(60, 174, 99);
    case HeroType::ShotGunner:
    default: return engine::Color::FromBytes(255, 176, 32);
  }
}

void HeroLook::SkinCard(engine::Image& card, HeroType hero, bool unlocked) {
  // An unlocked hero's enum value is its frame, so the sheet must follow HeroType's order; frame 3
  // is the locked card.
  const int frame = unlocked ? static_cast<int>(hero) : 3;
  if (metaui::SetPicture(card, "HeroCard", frame)) {
    card.type = engine::Image::Type::Sliced;
  } else {
    card.color = unlocked ? CardColour(hero) : metaui::Mist;
  }
}

}  // namespace bb
