/*
 * Builds and fills one card of the hero list. Build lays out all the parts for both the locked and
 * the unlocked look and keeps Refs to those that change; Setup then writes one list entry into
 * them and switches the looks by showing and hiding. Setup works out no progress itself: level,
 * token numbers, fill and badges come ready in the entry. A tap runs through the card's button to
 * Clicked, which raises OnClicked with the card itself.
 */
#include "meta/heroes/CharacterSelectionItem.h"

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "meta/SpriteScriptable.h"
#include "meta/heroes/HeroLook.h"
#include "meta/ui/MetaUi.h"
#include "services/widgets/Widgets.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;

}  // namespace

CharacterSelectionItem& CharacterSelectionItem::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = Panel("HeroItem", parent, {}, {Width, Height}, "HeroCard", Mist);
  root.SetActive(false);
  // Tells the layout that places the cards how much room each one wants.
  auto& layout = root.AddComponent<engine::LayoutElement>();
  layout.preferredWidth = Width;
  layout.preferredHeight = Height;
  auto& item = root.AddComponent<CharacterSelectionItem>();

  GameObject& hero = Picture("Hero", root, {0, 66}, {330, 330}, "HeroIconMottlewhisk", Cream);
  GameObject& name = Label("Name", root, {0, -138}, {Width - 40, 64}, "", 46);
  GameObject& bar = Bar("Tokens", root, {24, -222}, {300, 50}, "BarFillBlue", Color::FromBytes(58, 141, 255));
  GameObject& token = Picture("Token", root, {-150, -222}, {86, 86}, "ShotgunnerToken", Gold);
  // A child of the bar, so hiding the bar for a locked hero hides this text as well.
  GameObject& progress = Label("Progress", bar, {}, {300, 50}, "", 34);
  progress.GetComponent<engine::RectTransform>()->StretchToParent();

  GameObject& level = Panel("Level", root, {-148, 248}, {118, 80}, "PanelDark", Plum);
  Label("Caption", level, {0, 22}, {110, 30}, "LEVEL", 20, engine::TextAlign::Center, Mist);
  GameObject& levelValue = Label("Value", level, {0, -10}, {110, 50}, "1", 40, engine::TextAlign::Center, Gold);

  // The locked look: the silhouette lies exactly where the hero's picture is, and the shade covers
  // the token row at the same height. Setup shows this node or those parts, not both.
  GameObject& locked = engine::UiFactory::Node("Locked", root, {}, {Width, Height});
  GameObject& silhouette = Picture("Silhouette", locked, {0, 66}, {330, 330}, "HeroIconMottlewhisk", Night);
  GameObject& shade = Panel("Shade", locked, {0, -222}, {Width - 40, 104}, "PanelDark", Night);
  shade.GetComponent<engine::Image>()->raycastTarget = false;
  Picture("Lock", shade, {-130, 2}, {76, 76}, "Icons", Mist, "Lock");
  GameObject& caption =
      Label("Caption", shade, {40, 0}, {270, 90}, "Unlock on the trophy road", 28, engine::TextAlign::Center, Mist);
  TextOf(caption).wrap = true;

  // This badge and the upgrade arrow share the top right corner, so Setup shows at most one of
  // them. It takes no taps, which leaves them to the card's button.
  GameObject& fresh = Panel("New", root, {132, 252}, {150, 70}, "ButtonRed", Warning);
  fresh.GetComponent<engine::Image>()->raycastTarget = false;
  Label("Label", fresh, {0, -2}, {140, 60}, "NEW!", 34);
  fresh.AddComponent<ScaleUpAndDown>().SetEffectActive(true);
  GameObject& upgrade = Picture("Upgradeable", root, {160, 252}, {96, 96}, "Icons", Grass, "Upgrade");
  upgrade.AddComponent<ScaleUpAndDown>().SetEffectActive(true);
  upgrade.GetComponent<ScaleUpAndDown>()->scalingFactor = 0.12f;

  // Setup reaches the parts only through these Refs and skips one that is not set.
  item.tokenIconImage = *token.GetComponent<engine::Image>();
  item.heroImage = *hero.GetComponent<engine::Image>();
  item.lockedHeroImage = *silhouette.GetComponent<engine::Image>();
  item.currencyProgressImage = FillOf(bar);
  item.tokenBar = bar;
  item.cardImage = *root.GetComponent<engine::Image>();
  item.nameText = TextOf(name);
  item.levelText = TextOf(levelValue);
  item.currencyProgress = TextOf(progress);
  item.newNotification = fresh;
  item.upgradeableHeroNotif = upgrade;
  item.lockedStateObject = locked;

  auto& click = root.AddComponent<engine::Button>();
  click.targetGraphic = *root.GetComponent<engine::Image>();
  root.AddComponent<PressedButtonTransition>().pressScalePercent = 95;
  // The listener keeps a Ref and tests it, so a click after the card is destroyed does nothing.
  engine::Ref<CharacterSelectionItem> self(item);
  click.onClick.AddListener([self] {
    if (self) self->Clicked();
  });
  return item;
}

// Writes every changing part each time, in both directions, so a card can be filled again for
// another hero without leftovers from the last one.
void CharacterSelectionItem::Setup(const HeroListEntry& entry) {
  using namespace metaui;
  heroType = entry.hero;
  const SpriteScriptable& pictures = SpriteScriptable::Instance();
  if (tokenIconImage) SetPicture(*tokenIconImage, pictures.GetHeroToken(entry.hero));
  if (heroImage) SetPicture(*heroImage, pictures.GetHeroIcon(entry.hero));
  // The picture is tinted almost black to make the silhouette, but only when SetPicture succeeded;
  // otherwise the colour set before stays.
  if (lockedHeroImage && SetPicture(*lockedHeroImage, pictures.GetHeroIcon(entry.hero))) {
    lockedHeroImage->color = Color::FromBytes(34, 26, 60);
  }
  if (cardImage) HeroLook::SkinCard(*cardImage, entry.hero, entry.unlocked);

  SetShown(newNotification.get(), entry.isNew);
  // "New" wins over "upgrade": a hero that is both new and upgradeable shows only the first badge.
  SetShown(upgradeableHeroNotif.get(), !entry.isNew && entry.upgradeable);
  if (nameText) nameText->text = entry.name;
  if (levelText) levelText->text = std::to_string(entry.level);

  // With 6 tokens shown and a cost of 20 the text is "6/20"; at the top level there is no next
  // cost, so it reads "MAX".
  if (currencyProgress) {
    currencyProgress->text = entry.atMaxLevel
                                 ? std::string("MAX")
                                 : std::to_string(entry.tokensShown) + "/" + std::to_string(entry.tokenCost);
  }
  if (currencyProgressImage) currencyProgressImage->fillAmount = entry.tokenFill;

  // The locked overlay and the unlocked parts are switched by the same flag, so exactly one look
  // is visible.
  SetShown(lockedStateObject.get(), !entry.unlocked);
  if (heroImage) SetShown(&heroImage->gameObject(), entry.unlocked);
  if (tokenIconImage) SetShown(&tokenIconImage->gameObject(), entry.unlocked);
  SetShown(tokenBar.get(), entry.unlocked);
}

// Passes the card itself, so one listener can serve many cards and read heroType from the one
// tapped.
void CharacterSelectionItem::Clicked() { OnClicked.Invoke(*this); }

}  // namespace bb
