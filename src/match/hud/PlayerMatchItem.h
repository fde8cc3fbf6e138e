#pragma once
// One card of the pre-match lineup: the hero's picture, its gun's picture, the player's name, and the gold
// card for the local player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bb {

class PlayerMatchItem : public engine::Cloneable<PlayerMatchItem> {
 public:
  static constexpr engine::Vec2 Size{200, 260};
  // The card art's name plate: its centre below the card's centre, and its width.
  static constexpr float NamePlateCentreY = -83;
  static constexpr float NamePlateWidth = 164;
  static constexpr float NameMargin = 7;

  engine::Ref<engine::Image> playerImage;
  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Image> playerBg;
  bool highlighted = false;

  // Pictures are sheet names of the sprite manifest (the picture table's hero icon and gun).
  void Setup(const std::string& heroPicture, const std::string& gunPicture, const std::string& name, bool isLocal);

  static PlayerMatchItem& Build(engine::GameObject& parent);
};

}  // namespace bb
