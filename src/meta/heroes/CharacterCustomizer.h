#pragma once
// The hat chooser of the hero view: a live preview of the hero wearing the chosen hat beside one slot per
// hat of the hat list (in the list's order, so slot i is hat i) and a "no hat" slot first. Tapping a slot
// wears that hat; tapping the worn hat's slot again takes it off. A choice is the player's, not the hero's:
// it is kept in the profile (saved at once) and carried into the next match (DataCarrier::chosenHat), and
// every hero wears it. The worn hat's slot carries the check mark. Frame thread only.
#include <vector>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "meta/heroes/HeroPreview.h"

namespace bb {

class PlayerModel;

class CharacterCustomizer : public engine::Cloneable<CharacterCustomizer> {
 public:
  static constexpr const char* NoHatName = "No hat";

  struct Slot {
    int hat = -1;  // -1: the "no hat" slot
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> check;
  };

  engine::Ref<HeroPreview> preview;
  engine::Ref<engine::GameObject> slotHandler;
  engine::Ref<engine::Text> hatNameText;
  std::vector<Slot> curSlots;

  // Raised with the hat worn after each tap of a slot.
  engine::UiEvent<int> OnEquipped;
  engine::UiEvent<> OnClosing;

  // The chooser, hidden, stretched over `parent`.
  static CharacterCustomizer& Build(engine::GameObject& parent);

  // The hat the profile keeps, when the hat list has it; else -1 (none, or a hat no longer in the list).
  static int WornHat(const PlayerModel& profile);

  // Shows the chooser with that hero in the preview.
  void Open(HeroType hero);
  // A slot's tap: wears hat `hat` (-1 for none), or takes it off when it is the one worn; saves the choice
  // and carries it into the next match.
  void Equip(int hat);
  void RefreshSlots();
  // The close button and the back key.
  void Close();

  bool IsShowing() const { return gameObject().activeInHierarchy(); }
  // The slot of hat `hat` (-1 for the "no hat" slot), or nullptr.
  const Slot* SlotFor(int hat) const;
};

}  // namespace bb
