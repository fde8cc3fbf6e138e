#pragma once
// The hero list: one card per hero in hero order, the unlocked ones in one group and the locked ones in the
// other. Building it marks the unlocked heroes as seen (saved), so each new hero's badge shows once. The
// menu controller shows the view and routes CharacterViewRequested (open the hero view) and OnClosing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "meta/heroes/CharacterSelectionItem.h"

namespace bb {

class CharacterSelectionView : public engine::Cloneable<CharacterSelectionView> {
 public:
  std::function<CharacterSelectionItem&(engine::GameObject&)> itemTemplate = &CharacterSelectionItem::Build;
  engine::Ref<engine::GameObject> unlockedParent;
  engine::Ref<engine::GameObject> lockedParent;
  engine::Ref<engine::GameObject> lockedSection;  // the locked group with its caption, hidden when empty
  engine::Ref<engine::GameObject> dynamicLayout;
  std::vector<engine::Ref<CharacterSelectionItem>> characterSelectionItems;

  engine::UiEvent<> OnClosing;
  engine::UiEvent<HeroType> CharacterViewRequested;

  // Builds the view (hidden) over the whole of `parent`, a safe-area panel.
  static CharacterSelectionView& Build(engine::GameObject& parent);

  // Rebuilds the list from the profile; lays it out at once when showing.
  void RefreshUI();
  // An item was tapped: sound, then CharacterViewRequested with its hero.
  void SelectionItemOnOnClicked(CharacterSelectionItem& item);
  // The back key: closes the list unless the hero view is open over it (`heroViewShowing`).
  void BackButtonPress(bool heroViewShowing);
  // Sound, OnClosing, fade out, hidden; nothing when not showing.
  void Close();

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShowing() const { return gameObject().activeInHierarchy(); }

  CharacterSelectionItem* ItemFor(HeroType hero) const;
};

}  // namespace bb
