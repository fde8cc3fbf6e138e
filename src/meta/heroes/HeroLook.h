#pragma once
// Each hero's colours on the menu cards: its frame of "HeroCard" and the flat colour used without art.
#include "data/ProtoDataRecords.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

namespace bb {

class HeroLook {
 public:
  static engine::Color CardColour(HeroType hero);
  // A hero's card frame; a locked hero's card is drawn in grey.
  static void SkinCard(engine::Image& card, HeroType hero, bool unlocked);
};

}  // namespace bb
