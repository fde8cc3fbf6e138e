/*
 * Lets the player pick a hat and shows it at once on a preview of the hero. Build makes the hidden
 * window with one slot per hat, Open fills it for a hero, and each tap goes to Equip, which writes
 * the profile, saves it and then redraws. The profile's ChosenHat is the one source of what is
 * worn: WornHat checks it against the hat list, and RefreshSlots reads it back from there, so it
 * must be changed before the redraw.
 */
#include "meta/heroes/CharacterCustomizer.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "meta/PlayerModel.h"
#include "meta/heroes/HeroLook.h"
#include "meta/ui/MetaUi.h"
#include "platform/HatDatabase.h"
#include "startup/DataCarrier.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAlign;
using engine::Vec2;

// Slot n sits at x = -88 + 196 * (n % 5) and y = 170 - 290 * (n / 5). Slot 7, for instance, is in
// column 2 of row 1, at x 304 and y -120. Rows are further apart than columns to leave room for
// the name under each 170-unit slot.
constexpr int Columns = 5;
constexpr Vec2 SlotSize{170, 170};
constexpr float ColumnSpacing = 196;
constexpr float FirstColumnX = -88;
constexpr float FirstRowY = 170;
constexpr float RowSpacing = 290;
constexpr Color SlotColour = Color::FromBytes(236, 226, 206);

// The hat list, or null when it cannot be had; the error is logged and callers go on as if there
// were no hats. The pointer is to the shared instance and is not the caller's to delete.
const shooter::HatDatabase* Hats() {
  try {
    return &shooter::HatDatabase::Instance();
  } catch (const std::exception& e) {
    engine::Log::Error("Heroes", "no hat list for the hat chooser: {}", e.what());
    return nullptr;
  }
}

}  // namespace

// An index the list does not have reads as -1, but the profile itself is left as it is.
int CharacterCustomizer::WornHat(const PlayerModel& profile) {
  const shooter::HatDatabase* hats = Hats();
  return hats && hats->HatAt(profile.ChosenHat) ? profile.ChosenHat : -1;
}

CharacterCustomizer& CharacterCustomizer::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Node("CharacterCustomizer", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);
  auto& chooser = root.AddComponent<CharacterCustomizer>();
  engine::Ref<CharacterCustomizer> self(chooser);

  // Takes every tap, so the hero view beneath does not react.
  GameObject& backdrop = engine::UiFactory::Image("Backdrop", root, {}, {}, Night.WithAlpha(0.92f));
  backdrop.GetComponent<RectTransform>()->StretchToParent();
  // Set after stretching, so the backdrop is 600 units larger than its parent each way and also
  // covers the screen outside the safe area.
  backdrop.GetComponent<RectTransform>()->sizeDelta = {600, 600};

  GameObject& window = Panel("Window", root, {0, -20}, {1660, 880}, "PanelDark", Plum);
  // The window's picture takes no taps itself; those that miss a button fall to the backdrop,
  // which stops them.
  window.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& banner = Panel("Banner", window, {0, 430}, {560, 110}, "ButtonPurple", Plum);
  banner.GetComponent<engine::Image>()->raycastTarget = false;
  Label("Title", banner, {0, 4}, {520, 90}, "HATS", 60);

  // Left: the hero on its card, wearing the hat, with the hat's name beneath.
  GameObject& card = Panel("HeroCard", window, {-510, -10}, {520, 700}, "HeroCard", Mist);
  card.GetComponent<engine::Image>()->raycastTarget = false;
  // Left of centre: the longest gun reaches far out in front.
  chooser.preview = HeroPreview::Build(card, {-100, -210}, 2.9f);
  GameObject& hatName = Label("HatName", card, {0, -290}, {480, 70}, "", 46);
  chooser.hatNameText = TextOf(hatName);

  // Right: the slots, the "no hat" one first.
  GameObject& grid = engine::UiFactory::Node("Slots", window, {}, {0, 0});
  chooser.slotHandler = grid;
  // The slot at position n holds hat n - 1: position 0 is -1, "no hat". Without a hat list it is
  // the only slot.
  std::vector<int> hats{-1};
  if (const shooter::HatDatabase* database = Hats())
    for (int i = 0; i < database->count(); ++i) hats.push_back(i);
  for (std::size_t n = 0; n < hats.size(); ++n) {
    const int hat = hats[n];
    const int column = static_cast<int>(n) % Columns, row = static_cast<int>(n) / Columns;
    const Vec2 at{FirstColumnX + ColumnSpacing * static_cast<float>(column),
                  FirstRowY - RowSpacing * static_cast<float>(row)};
    GameObject& slot = Button("Slot" + std::to_string(hat), grid, at, SlotSize, "", "Slot", SlotColour);
    // Hats() needs no null test here: indices from 0 up were added only because the list was
    // there.
    const shooter::CosmeticItem* item = hat >= 0 ? Hats()->HatAt(hat) : nullptr;
    if (item) {
      GameObject& icon = Picture("Icon", slot, {0, 0}, {136, 136}, item->iconSheet, Cream);
      SetPicture(*icon.GetComponent<engine::Image>(), item->iconSheet, item->iconFrame);
    } else {
      // A slot without an item, such as the "no hat" one, gets a greyed cross.
      GameObject& icon = Picture("Icon", slot, {0, 0}, {110, 110}, "Icons", Mist, "Close");
      icon.GetComponent<engine::Image>()->color = Color::FromBytes(150, 140, 170);
    }
    Label("Name", slot, {0, -118}, {190, 44}, item ? item->name : NoHatName, 26, TextAlign::Center, Cream);
    GameObject& check = Picture("Check", slot, {62, 62}, {76, 76}, "Icons", Grass, "Check");
    chooser.curSlots.push_back({hat, slot, check});
    slot.GetComponent<engine::Button>()->onClick.AddListener([self, hat] {
      if (self) self->Equip(hat);
    });
  }

  GameObject& done = Button("DoneButton", window, {300, -345}, {380, 110}, "DONE", "ButtonGreen", Grass);
  done.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->Close();
  });
  GameObject& close = IconButton("CloseButton", window, {790, 400}, 100, "Close", "ButtonRed", Warning);
  close.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->Close();
  });
  return chooser;
}

// A hero without a record in the profile is previewed as unlocked. The slots are refreshed before
// the window is activated, so it appears with the right one marked.
void CharacterCustomizer::Open(HeroType hero) {
  PlayerModel& profile = PlayerModel::Instance();
  const PlayerModel::HeroModel* record = profile.FindHero(hero);
  if (HeroPreview* shown = preview.get()) shown->Show(hero, WornHat(profile), record == nullptr || record->Unlocked);
  // Build puts the preview directly on the hero card, so the preview's parent is the card to skin
  // for this hero.
  if (auto* card = preview ? preview->gameObject().transform().parent() : nullptr) {
    if (auto* image = card->gameObject().GetComponent<engine::Image>()) HeroLook::SkinCard(*image, hero, true);
  }
  RefreshSlots();
  gameObject().SetActive(true);
}

void CharacterCustomizer::Equip(int hat) {
  PlayerModel& profile = PlayerModel::Instance();
  const int worn = WornHat(profile);
  const shooter::HatDatabase* hats = Hats();
  // With hat 2 worn, tapping 2 gives -1 and tapping 3 gives 3. The "no hat" slot, a missing list
  // or an index not in it also give -1.
  const int chosen = hat == worn || !hats || !hats->HatAt(hat) ? -1 : hat;
  metaui::PlaySound(AudioClipType::UIClick);
  profile.ChosenHat = chosen;
  PlayerModel::Save();
  DataCarrier::chosenHat = chosen;
  if (HeroPreview* shown = preview.get()) shown->Wear(chosen);
  RefreshSlots();
  // Raised last, when the profile, the store, DataCarrier and the window already hold the new
  // choice, so listeners can read any of them.
  OnEquipped.Invoke(chosen);
}

// Takes the worn hat from the profile and not from a parameter. With -1 the "no hat" slot is the
// one marked, and the name under the hero falls back to NoHatName.
void CharacterCustomizer::RefreshSlots() {
  const int worn = WornHat(PlayerModel::Instance());
  for (const Slot& slot : curSlots) {
    metaui::SetShown(slot.check.get(), slot.hat == worn);
    if (GameObject* root = slot.root.get())
      if (auto* image = root->GetComponent<engine::Image>()) image->color = slot.hat == worn ? metaui::Gold : SlotColour;
  }
  if (engine::Text* text = hatNameText.get()) {
    const shooter::HatDatabase* hats = Hats();
    const shooter::CosmeticItem* item = hats ? hats->HatAt(worn) : nullptr;
    text->text = item ? item->name : NoHatName;
  }
}

void CharacterCustomizer::Close() {
  // A second call while hidden does nothing, so OnClosing is raised once per opening. Listeners
  // run before the window is deactivated and still see IsShowing() as true.
  if (!IsShowing()) return;
  metaui::PlaySound(AudioClipType::UIClick);
  OnClosing.Invoke();
  gameObject().SetActive(false);
}

// The pointer leads into curSlots and holds only while that vector is unchanged.
const CharacterCustomizer::Slot* CharacterCustomizer::SlotFor(int hat) const {
  for (const Slot& slot : curSlots)
    if (slot.hat == hat) return &slot;
  return nullptr;
}

}  // namespace bb
