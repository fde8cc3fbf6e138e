#pragma once
// One hero of the hero list: a card with the hero's picture (a dark silhouette while locked), name, level,
// token progress towards the next level, and its badges: "new" for a hero unlocked and not seen before,
// "upgrade" when the hero can be upgraded now. A tap raises OnClicked.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "meta/heroes/HeroProgress.h"

namespace bb {

class CharacterSelectionItem : public engine::Cloneable<CharacterSelectionItem> {
 public:
  static constexpr float Width = 420;
  static constexpr float Height = 600;

  engine::Ref<engine::Image> tokenIconImage;
  engine::Ref<engine::Image> heroImage;
  engine::Ref<engine::Image> lockedHeroImage;
  engine::Ref<engine::Image> currencyProgressImage;
  engine::Ref<engine::Image> cardImage;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> currencyProgress;
  engine::Ref<engine::GameObject> newNotification;
  engine::Ref<engine::GameObject> upgradeableHeroNotif;
  engine::Ref<engine::GameObject> lockedStateObject;
  engine::Ref<engine::GameObject> tokenBar;  // the bar of currencyProgressImage, hidden while locked
  HeroType heroType = HeroType::ShotGunner;
  engine::UiEvent<CharacterSelectionItem&> OnClicked;

  // Builds an item (inactive) under `parent`; the list's item template.
  static CharacterSelectionItem& Build(engine::GameObject& parent);

  // Fills the card from one entry of the list (HeroProgress::BuildList).
  void Setup(const HeroListEntry& entry);
  void Clicked();
};

}  // namespace bb
