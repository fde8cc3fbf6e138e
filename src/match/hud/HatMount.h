#pragma once
// Where a character wears its hat. The character's look fills `hatPoint` (the look's head point) when it is
// built; Refresh then puts the picture of hat `chosenHat` of the hat list there, at the point's own origin,
// unturned and at scale 1, replacing whatever was worn before. -1, or an index the list does not have, wears
// nothing. The hat stays on the look it was mounted on: switching looks later does not move it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "match/PlayerInstance.h"

namespace shooter {
struct HatDatabase;
}

namespace bb {

class HatMount : public engine::Cloneable<HatMount> {
 public:
  engine::Ref<engine::GameObject> hatPoint;
  int chosenHat = -1;
  // Drawn just above the look's own sprite.
  int sortingOrder = 3;
  std::vector<engine::Ref<engine::GameObject>> spawnedItems;
  // The hat list; the shared one when not set.
  const shooter::HatDatabase* hats = nullptr;

  void Refresh(const Cosmetics& cosmetics);
  void Refresh();
  // The hat being worn, or nullptr.
  engine::GameObject* wornHat() const;
};

}  // namespace bb
