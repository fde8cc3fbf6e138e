/*
 * Builds the hero list screen and refills it with cards made from the player's profile. Build
 * creates a hidden tree with two card rows and keeps Refs to them; RefreshUI destroys the old
 * cards and makes one per entry, so card pointers must not be kept across a refresh. A tap travels
 * from the card's OnClicked through SelectionItemOnOnClicked to CharacterViewRequested, which
 * carries the hero type. The callbacks hold a Ref to the view and test it, since a click or the
 * end of a fade may come after the view is gone.
 */
#include "meta/heroes/CharacterSelectionView.h"

#include "data/ProtoData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRefresher.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "meta/PlayerModel.h"
#include "meta/ui/MetaUi.h"

namespace bb {
namespace {

using engine::GameObject;
using engine::RectTransform;

// A titled group: a caption over a row of cards, both sized to their content.
GameObject& Section(GameObject& parent, const char* name, const char* caption, GameObject*& row) {
  using namespace metaui;
  // Returns the section so that it can be hidden as a whole, and hands out through `row` the node
  // that cards are parented to. Both levels have a fitter, so a wider row also widens the section
  // around it.
  GameObject& section = engine::UiFactory::Node(name, parent);
  auto& column = section.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 18;
  column.childAlignment = engine::ChildAlignment::UpperCenter;
  auto& fit = section.AddComponent<engine::ContentSizeFitter>();
  fit.horizontalFit = fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  GameObject& title = Label("Caption", section, {}, {400, 56}, caption, 38, engine::TextAlign::Center, Gold);
  auto& titleSize = title.AddComponent<engine::LayoutElement>();
  titleSize.preferredHeight = 56;
  row = &engine::UiFactory::Node("Row", section);
  auto& cards = row->AddComponent<engine::HorizontalLayoutGroup>();
  cards.spacing = 36;
  cards.childAlignment = engine::ChildAlignment::UpperCenter;
  auto& rowFit = row->AddComponent<engine::ContentSizeFitter>();
  rowFit.horizontalFit = rowFit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  return section;
}

}  // namespace

// The root starts inactive, so IsShowing is false until Show is called. Both row pointers are
// filled in by Section and then stored in the view, because RefreshUI does nothing useful without
// them.
CharacterSelectionView& CharacterSelectionView::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Node("CharacterSelectionView", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);

  GameObject& backdrop = engine::UiFactory::Image("Backdrop", root, {}, {}, Night.WithAlpha(0.94f));
  backdrop.GetComponent<RectTransform>()->StretchToParent();
  // With stretched anchors sizeDelta adds to the parent's size, so the backdrop is 600 units wider
  // and taller than the panel.
  backdrop.GetComponent<RectTransform>()->sizeDelta = {600, 600};

  GameObject& header = Panel("Header", root, {}, {}, "PanelDark", Plum);
  auto* headerRect = header.GetComponent<RectTransform>();
  headerRect->anchorMin = {0, 1};
  headerRect->anchorMax = {1, 1};
  headerRect->pivot = {0.5f, 1};
  headerRect->sizeDelta = {0, 130};
  // The pivot is on the top edge, so moving up by 10 leaves 120 of the 130 units inside the panel.
  headerRect->anchoredPosition = {0, 10};
  Label("Title", header, {-560, -6}, {700, 90}, "HEROES", 64, engine::TextAlign::Left, Gold);
  GameObject& close = IconButton("CloseButton", header, {}, 104, "Close", "ButtonRed", Warning);
  auto* closeRect = close.GetComponent<RectTransform>();
  closeRect->SetAnchors({1, 0.5f}, {1, 0.5f});
  closeRect->anchoredPosition = {-80, -6};

  GameObject& layout = engine::UiFactory::Node("DynamicLayout", root, {0, -20}, {10, 10});
  auto& sections = layout.AddComponent<engine::HorizontalLayoutGroup>();
  sections.spacing = 90;
  sections.childAlignment = engine::ChildAlignment::UpperCenter;
  auto& fit = layout.AddComponent<engine::ContentSizeFitter>();
  fit.horizontalFit = fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  GameObject* unlockedRow = nullptr;
  GameObject* lockedRow = nullptr;
  Section(layout, "Unlocked", "YOUR HEROES", unlockedRow);
  GameObject& lockedSection = Section(layout, "Locked", "LOCKED", lockedRow);

  GameObject& hint =
      Label("Hint", root, {}, {1400, 56}, "Tap a hero to see its stats, upgrade it or choose it for battle.", 32,
            engine::TextAlign::Center, Mist, false);
  auto* hintRect = hint.GetComponent<RectTransform>();
  hintRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  hintRect->anchoredPosition = {0, 36};

  auto& view = root.AddComponent<CharacterSelectionView>();
  view.unlockedParent = unlockedRow;
  view.lockedParent = lockedRow;
  view.lockedSection = lockedSection;
  view.dynamicLayout = layout;
  engine::Ref<CharacterSelectionView> self(view);
  close.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->Close();
  });
  return view;
}

void CharacterSelectionView::RefreshUI() {
  for (auto& item : characterSelectionItems) {
    if (!item) continue;
    // Hidden before Destroy, so the old card is out of view however soon the destruction takes
    // effect.
    item->gameObject().SetActive(false);
    GameObject::Destroy(item->gameObject());
  }
  characterSelectionItems.clear();

  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  // The old cards are already gone at this point, so without data or a row the list stays empty.
  if (!data || !unlockedParent || !lockedParent) return;
  PlayerModel& profile = PlayerModel::Instance();
  bool markedSeen = false;
  const std::vector<HeroListEntry> entries = HeroProgress(profile, *data).BuildList(&markedSeen);
  // BuildList sets the flag when it marked a hero as seen; the profile is written only then, not
  // on each refresh.
  if (markedSeen) PlayerModel::Save();
  bool anyLocked = false;
  for (const HeroListEntry& entry : entries) {
    CharacterSelectionItem& item = itemTemplate(entry.unlocked ? *unlockedParent : *lockedParent);
    item.gameObject().SetActive(true);
    characterSelectionItems.emplace_back(item);
    engine::Ref<CharacterSelectionView> self(this);
    // Drops listeners the template's card may have come with, so that one tap raises one request.
    item.OnClicked.RemoveAllListeners();
    item.OnClicked.AddListener([self](CharacterSelectionItem& tapped) {
      if (self) self->SelectionItemOnOnClicked(tapped);
    });
    item.Setup(entry);
    anyLocked = anyLocked || !entry.unlocked;
  }
  metaui::SetShown(lockedSection.get(), anyLocked);
  // A hidden list is filled but not laid out here.
  if (IsShowing()) engine::LayoutRefresher::RefreshDynamicLayoutsRecursively(dynamicLayout.get());
}

void CharacterSelectionView::SelectionItemOnOnClicked(CharacterSelectionItem& item) {
  metaui::PlaySound(AudioClipType::UIClick);
  CharacterViewRequested.Invoke(item.heroType);
}

void CharacterSelectionView::BackButtonPress(bool heroViewShowing) {
  if (!heroViewShowing) Close();
}

// Listeners of OnClosing run before the fade starts, while the view is still active; Hide follows
// when the 0.5 second fade completes.
void CharacterSelectionView::Close() {
  if (!IsShowing()) return;
  metaui::PlaySound(AudioClipType::UIClick);
  OnClosing.Invoke();
  engine::Ref<CharacterSelectionView> self(this);
  engine::UiFader::FadeOut(gameObject(), 0.5f)->OnComplete([self] {
    if (self) self->Hide();
  });
}

// Skips destroyed and inactive cards and returns null when the hero has none. The pointer is good
// only until the next RefreshUI.
CharacterSelectionItem* CharacterSelectionView::ItemFor(HeroType hero) const {
  for (const auto& item : characterSelectionItems) {
    if (item && item->heroType == hero && item->gameObject().activeSelf()) return item.get();
  }
  return nullptr;
}

}  // namespace bb
