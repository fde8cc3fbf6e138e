/*
 * Shows one hero in detail and lets the player upgrade it, select it or change its hat. RefreshUI
 * is the central step: it reads the profile and the data tables and decides every text, picture
 * and button state for the hero it is given, which it also stores for the click handlers. An
 * upgrade is applied to the profile first and then played out by a coroutine, with upgrading_
 * blocking a second one until the closing RefreshUI. Hat changes come back from the chooser
 * through ShowWornHat, and both ways of leaving end in Close, which tells listeners whether the
 * hero list should close too.
 */
#include "meta/heroes/CharacterView.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "data/ProtoData.h"
#include "engine/core/Time.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiTweens.h"
#include "meta/PlayerModel.h"
#include "meta/SpriteScriptable.h"
#include "meta/heroes/HeroLook.h"
#include "meta/ui/MetaUi.h"
#include "platform/HatDatabase.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAlign;

// One stat line of the right-hand panel: a caption, its value and (optionally) the next level's gain.
engine::Text& StatRow(GameObject& panel, const char* name, const char* caption, float y, engine::Text** next) {
  using namespace metaui;
  // Passing null for `next` means the stat has no gain column; its value then sits at x 200
  // instead of 100 and uses the freed space. When `next` is given it is always set, which Build
  // relies on when it dereferences the results.
  GameObject& row = engine::UiFactory::Node(name, panel, {0, y}, {780, 64});
  Panel("Back", row, {}, {780, 64}, "Slot", Mist).GetComponent<engine::Image>()->color = Night.WithAlpha(0.75f);
  Label("Caption", row, {-200, 0}, {340, 56}, caption, 32, TextAlign::Left, Mist, false);
  GameObject& value =
      Label("Value", row, {next ? 100.0f : 200.0f, 0}, {340, 56}, "", 38, TextAlign::Right, Color::White());
  if (next) {
    GameObject& gain = Label("Next", row, {330, 0}, {100, 56}, "", 32, TextAlign::Left, Grass);
    *next = &TextOf(gain);
  }
  return TextOf(value);
}

}  // namespace

// Several elements share one place and are told apart only by visibility: the cost group and MAX
// LEVEL, and the SELECT button and the SELECTED mark. RefreshUI must therefore run before the view
// is shown, or they would overlap.
CharacterView& CharacterView::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Node("CharacterView", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);
  auto& view = root.AddComponent<CharacterView>();

  GameObject& backdrop = engine::UiFactory::Image("Backdrop", root, {}, {}, Night);
  backdrop.GetComponent<RectTransform>()->StretchToParent();
  backdrop.GetComponent<RectTransform>()->sizeDelta = {600, 600};

  GameObject& back = IconButton("BackButton", root, {}, 110, "Back", "ButtonBlue", Color::FromBytes(58, 141, 255));
  auto* backRect = back.GetComponent<RectTransform>();
  backRect->SetAnchors({0, 1}, {0, 1});
  backRect->anchoredPosition = {90, -80};

  // Left: the hero on its card, the gun beneath, the name and type above.
  GameObject& card = Panel("HeroCard", root, {-470, -10}, {660, 760}, "HeroCard", Mist);
  // The card, gun back and info panel do not take raycasts themselves; the buttons placed on them
  // are separate objects and still do.
  card.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& name = Label("Name", card, {0, 318}, {620, 90}, "", 68);
  GameObject& type = Label("Type", card, {0, 248}, {620, 56}, "", 38, TextAlign::Center, Cream);
  // Left of centre: the longest gun reaches far out in front.
  HeroPreview& preview = HeroPreview::Build(card, {-70, -205}, 3.0f);
  GameObject& hatButton = Button("HatButton", card, {232, 140}, {150, 150}, "", "ButtonPurple", Plum);
  GameObject& hatIcon = Picture("Icon", hatButton, {0, 14}, {100, 100}, "HatIcons", Cream);
  Label("Caption", hatButton, {0, -48}, {140, 40}, "HATS", 30);
  GameObject& gunBack = Panel("GunBack", card, {0, -290}, {420, 130}, "PanelDark", Plum);
  gunBack.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& gun = Picture("Gun", gunBack, {0, 0}, {330, 110}, "ShotgunIcon", Mist);

  // Right: level, description, stats, then tokens, costs and the buttons.
  GameObject& panel = Panel("Info", root, {440, -20}, {920, 800}, "PanelDark", Plum);
  panel.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& level = Panel("Level", panel, {-330, 318}, {180, 120}, "Slot", Gold);
  level.GetComponent<engine::Image>()->color = Gold;
  Label("Caption", level, {0, 30}, {170, 34}, "LEVEL", 26, TextAlign::Center, Ink)
      .GetComponent<engine::Text>()
      ->outlineWidth = 0;
  GameObject& levelValue = Label("Value", level, {0, -14}, {170, 70}, "1", 60);
  GameObject& description = Label("Description", panel, {110, 318}, {640, 150}, "", 28, TextAlign::Left, Cream, false);
  TextOf(description).wrap = true;

  engine::Text* healthNext = nullptr;
  engine::Text* damageNext = nullptr;
  // Rows are 74 units apart and 64 high, which leaves a gap of 10: 200, 126, 52, -22, -96. Only
  // health and damage get a gain column.
  engine::Text& health = StatRow(panel, "Health", "Health", 200, &healthNext);
  engine::Text& damage = StatRow(panel, "Damage", "Damage", 126, &damageNext);
  engine::Text& attack = StatRow(panel, "Attack", "Attack", 52, nullptr);
  engine::Text& range = StatRow(panel, "Range", "Range", -22, nullptr);
  engine::Text& reload = StatRow(panel, "Reload", "Reload", -96, nullptr);

  GameObject& owned = engine::UiFactory::Node("Tokens", panel, {-300, -200}, {260, 90});
  GameObject& ownedToken = Picture("Token", owned, {-70, 0}, {86, 86}, "ShotgunnerToken", Gold);
  (void)ownedToken;
  GameObject& ownedValue = Label("Value", owned, {50, 0}, {150, 70}, "0", 48, TextAlign::Left);

  GameObject& cost = engine::UiFactory::Node("Cost", panel, {110, -200}, {560, 90});
  Label("Caption", cost, {-190, 0}, {180, 50}, "Next level", 28, TextAlign::Left, Mist, false);
  GameObject& costToken = Picture("Token", cost, {-20, 0}, {70, 70}, "ShotgunnerToken", Gold);
  GameObject& costTokenValue = Label("TokenCost", cost, {68, 0}, {100, 60}, "0", 42, TextAlign::Left);
  Picture("Coin", cost, {150, 0}, {64, 64}, "Coin", Gold);
  GameObject& costCoinValue = Label("CoinCost", cost, {240, 0}, {110, 60}, "0", 42, TextAlign::Left);
  GameObject& maxLevel = Label("MaxLevel", panel, {150, -200}, {560, 70}, "MAX LEVEL", 48, TextAlign::Center, Gold);

  GameObject& upgrade = Button("UpgradeButton", panel, {220, -305}, {380, 110}, "UPGRADE", "ButtonGreen", Grass);
  GameObject& select =
      Button("SelectButton", panel, {-210, -305}, {380, 110}, "SELECT", "ButtonBlue", Color::FromBytes(58, 141, 255));
  GameObject& selected = engine::UiFactory::Node("Selected", panel, {-210, -305}, {380, 110});
  Picture("Check", selected, {-130, 0}, {80, 80}, "Icons", Grass, "Check");
  Label("Label", selected, {40, 0}, {260, 70}, "SELECTED", 44, TextAlign::Center, Grass);
  GameObject& locked =
      Label("Locked", panel, {0, -305}, {860, 70}, "Unlock this hero on the trophy road", 40, TextAlign::Center, Mist);
  GameObject& refusal = Label("Refusal", root, {440, -440}, {900, 56}, "", 34, TextAlign::Center, Warning);

  view.heroNameLabel = TextOf(name);
  view.heroTypeLabel = TextOf(type);
  view.heroDescriptionLabel = TextOf(description);
  view.heroLevelText = TextOf(levelValue);
  view.healthText = health;
  view.damageText = damage;
  view.attackTypeText = attack;
  view.rangeText = range;
  view.reloadTimeText = reload;
  // Safe to dereference because the two StatRow calls above were given an address to fill.
  view.healthNextText = *healthNext;
  view.damageNextText = *damageNext;
  view.tokenCost = TextOf(costTokenValue);
  view.coinCost = TextOf(costCoinValue);
  view.currentTokens = TextOf(ownedValue);
  view.refusalText = TextOf(refusal);
  view.tokenImage = *costToken.GetComponent<engine::Image>();
  view.heroPreview = preview;
  view.heroImage = preview.body;
  view.hatButton = hatButton;
  view.hatButtonIcon = *hatIcon.GetComponent<engine::Image>();
  view.gunImage = *gun.GetComponent<engine::Image>();
  view.cardImage = *card.GetComponent<engine::Image>();
  view.tokenLabel = owned;
  view.selectButton = select;
  view.upgradeButton = upgrade;
  view.lockedText = locked;
  view.selectedLabel = selected;
  view.costGroup = cost;
  view.maxLevelLabel = maxLevel;
  // Starts hidden; from here on ShowRefusal and Update control its visibility.
  SetShown(&refusal, false);
  view.hatChooser = CharacterCustomizer::Build(root);

  engine::Ref<CharacterView> self(view);
  hatButton.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->OpenHatChooser();
  });
  // Equipping a hat updates just the preview and the button icon, without a full RefreshUI.
  view.hatChooser->OnEquipped.AddListener([self](int hat) {
    if (self) self->ShowWornHat(hat);
  });
  back.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->CloseView();
  });
  upgrade.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->UpgradeClicked();
  });
  select.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->SelectClicked();
  });
  return view;
}

// Returns early without data or a profile record, leaving the old contents on screen. The hero
// type is stored before those checks, so the click handlers act on the hero last asked for. Costs
// and gains are filled in only if a next level exists, and the visibility calls afterwards hide
// them otherwise.
void CharacterView::RefreshUI(HeroType hero) {
  using namespace metaui;
  heroType = hero;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data) return;
  PlayerModel& profile = PlayerModel::Instance();
  const PlayerModel::HeroModel* record = profile.FindHero(hero);
  if (!record) return;
  HeroProgress progress(profile, *data);
  const HeroStatData& row = data->GetHeroStatData(hero);
  const HeroStats stats = progress.StatsAt(hero, record->Level);

  if (heroNameLabel) heroNameLabel->text = row.Name.value_or("");
  if (heroTypeLabel) heroTypeLabel->text = row.HeroTypeDescription.value_or("");
  if (heroDescriptionLabel) heroDescriptionLabel->text = row.Description.value_or("");
  if (heroLevelText) heroLevelText->text = std::to_string(record->Level);
  if (healthText) healthText->text = std::to_string(stats.health);
  if (attackTypeText) attackTypeText->text = row.AttackTypeDescription.value_or("");
  if (damageText) damageText->text = stats.DamageText();
  if (rangeText) rangeText->text = row.RangeDescription.value_or("");
  if (reloadTimeText) reloadTimeText->text = row.ReloadTimeDescription.value_or("");

  // A null cost means there is no next level; it drives the MAX LEVEL label and hides the upgrade
  // button below.
  const HeroUpgradeCostData* cost = progress.CostToNext(hero);
  if (cost) {
    if (tokenCost) {
      tokenCost->text = std::to_string(cost->TokenCostToNext);
      // Having exactly the price is enough: with a cost of 50, 49 tokens show in Short and 50 in
      // Plenty. The coin test works the same way.
      tokenCost->color = record->Tokens < cost->TokenCostToNext ? Short : Plenty;
    }
    if (coinCost) {
      coinCost->text = std::to_string(cost->CoinCostToNext);
      coinCost->color = profile.Coins < cost->CoinCostToNext ? Short : Plenty;
    }
    // Asked for only inside the cost branch, so StatsAt is not given a level past the last one.
    const HeroStats next = progress.StatsAt(hero, record->Level + 1);
    // The gain is the difference between the levels: 4000 health now and 4200 next shows as +200.
    if (healthNextText) healthNextText->text = Prefixed('+', next.health - stats.health);
    if (damageNextText) damageNextText->text = Prefixed('+', next.attack - stats.attack);
  }
  const bool unlocked = record->Unlocked;
  SetShown(costGroup.get(), unlocked && cost);
  // Opposite of the cost group for an unlocked hero; a locked hero shows neither.
  SetShown(maxLevelLabel.get(), unlocked && !cost);
  if (healthNextText) SetShown(&healthNextText->gameObject(), unlocked && cost);
  if (damageNextText) SetShown(&damageNextText->gameObject(), unlocked && cost);

  const SpriteScriptable& pictures = SpriteScriptable::Instance();
  if (tokenImage) SetPicture(*tokenImage, pictures.GetHeroToken(hero));
  // The view keeps only the parent node of the owned tokens, so the picture is looked up by the
  // child name given in Build. Renaming that child there would leave the picture unchanged here.
  if (tokenLabel) {
    if (auto* icon = tokenLabel->transform().Find("Token")) {
      SetPicture(*icon->gameObject().GetComponent<engine::Image>(), pictures.GetHeroToken(hero));
    }
  }
  if (currentTokens) currentTokens->text = std::to_string(record->Tokens);

  SetShown(tokenLabel.get(), unlocked);
  SetShown(selectButton.get(), unlocked && !record->Selected);
  SetShown(selectedLabel.get(), record->Selected);
  // The upgrading_ test keeps the button hidden if a refresh happens while the upgrade animation
  // is still running.
  SetShown(upgradeButton.get(), unlocked && cost && !upgrading_);
  SetShown(lockedText.get(), !unlocked);

  // The worn hat is read from the profile without naming a hero, so one hat applies to whichever
  // hero is shown.
  const int worn = CharacterCustomizer::WornHat(profile);
  if (heroPreview) heroPreview->Show(hero, worn, unlocked);
  SetShown(hatButton.get(), unlocked);
  ShowWornHat(worn);
  if (gunImage) SetPicture(*gunImage, pictures.GetGun(hero));
  if (cardImage) HeroLook::SkinCard(*cardImage, hero, unlocked);
}

// Checks the upgrade before anything is changed. A refusal plays a different sound and shows its
// reason, leaving the button in place; a pass hides the button, clears an old refusal and starts
// the sequence.
void CharacterView::UpgradeClicked() {
  if (upgrading_) return;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data) return;
  const UpgradeCheck check = HeroProgress(PlayerModel::Instance(), *data).CheckUpgrade(heroType);
  if (!check.Ok()) {
    metaui::PlaySound(AudioClipType::UIBoop);
    ShowRefusal(check.Text());
    return;
  }
  metaui::PlaySound(AudioClipType::UIClick);
  metaui::SetShown(upgradeButton.get(), false);
  ShowRefusal({});
  // Set before the task starts, because the task itself clears the flag when Upgrade yields
  // nothing; setting it afterwards could leave it stuck if the task ran at once.
  upgrading_ = true;
  StartTask(UpgradeSequence(heroType));
}

// Applies the upgrade at the start, then spends the rest of the time on showing it: level first,
// then health, then damage. The hero is passed in by value, so the sequence stays with it even if
// heroType changes during a wait.
engine::Task<void> CharacterView::UpgradeSequence(HeroType hero) {
  using engine::Awaiters;
  using engine::UiTweens;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  PlayerModel& profile = PlayerModel::Instance();
  const std::optional<HeroUpgrade> upgrade = HeroProgress(profile, *data).Upgrade(hero);
  if (!upgrade) {
    upgrading_ = false;
    co_return;
  }
  // Raised right after the profile changed, so listeners can update their own displays without
  // waiting for the animation.
  OnUpgraded.Invoke();
  // Read from the profile again, since the upgrade has changed the token count that RefreshUI last
  // displayed.
  if (currentTokens) currentTokens->text = std::to_string(profile.FindHero(hero)->Tokens);
  // Gains come from the before and after stats of the upgrade itself: 4000 and 4200 give 200,
  // which CountUp adds to the old value.
  const std::int32_t healthGain = upgrade->after.health - upgrade->before.health;
  const std::int32_t attackGain = upgrade->after.attack - upgrade->before.attack;

  // Held as Refs and tested at each use, because a label may be destroyed while the task is
  // waiting.
  engine::Ref<engine::Text> level = heroLevelText, health = healthText, damage = damageText;
  if (level) UiTweens::Scale(level->gameObject(), UpgradeScale, 0.2f);
  for (auto* text : {level.get(), damage.get(), health.get()}) {
    if (text) text->color = metaui::Rising;
  }
  co_await Awaiters::Seconds(0.1f);

  metaui::PlaySound(AudioClipType::UICollect);
  if (level) level->text = std::to_string(upgrade->newLevel);
  co_await Awaiters::Seconds(0.1f);

  if (health) UiTweens::Scale(health->gameObject(), UpgradeScale, 0.3f);
  co_await Awaiters::Seconds(0.1f);
  // Health has no projectiles, so 1 is passed to the formatter it shares with damage.
  co_await CountUp(health, upgrade->before.health, healthGain, 1);
  co_await Awaiters::Seconds(0.1f);

  if (damage) UiTweens::Scale(damage->gameObject(), UpgradeScale, 0.3f);
  co_await Awaiters::Seconds(0.1f);
  co_await CountUp(damage, upgrade->before.attack, attackGain, upgrade->after.projectiles);
  co_await Awaiters::Seconds(0.5f);

  if (level) UiTweens::Scale(level->gameObject(), 1, 0.1f);
  if (damage) UiTweens::Scale(damage->gameObject(), 1, 0.1f);
  // Only the health tween is waited for; the level and damage tweens start in the same step with
  // the same 0.1 second length. Without a health label there is no handle and the wait is skipped.
  engine::TweenHandle settle = health ? UiTweens::Scale(health->gameObject(), 1, 0.1f) : nullptr;
  if (settle) {
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    auto settled = Awaiters::Until([settle] { return !settle->IsActive(); });
    co_await settled;
  }

  for (auto* text : {level.get(), damage.get(), health.get()}) {
    if (text) text->color = metaui::Plenty;
  }
  PlayerModel::Save();
  // Must be cleared before RefreshUI, which reads the flag to decide on the upgrade button; the
  // other way round the button would stay hidden.
  upgrading_ = false;
  RefreshUI(hero);
}

// Moves the number in proportion to elapsed time, one step per frame, so the duration does not
// depend on the frame rate. With 4000 and an increment of 200, half of CountUpSeconds shows 4100.
engine::Task<void> CharacterView::CountUp(engine::Ref<engine::Text> text, std::int32_t from, std::int32_t increment,
                                          std::int32_t projectiles) {
  // Only the projectile count matters here: the object serves to format the passing values in the
  // same way as RefreshUI formats damage.
  const HeroStats format{0, 0, projectiles};
  float t = 0;
  while (t < CountUpSeconds) {
    t += engine::Time::deltaTime();
    // The last frame usually runs past the end: at 1.1 times the duration the sum would be 4220,
    // and min holds it at 4200.
    const auto shown = std::min(
        from + increment,
        static_cast<std::int32_t>(t / CountUpSeconds * static_cast<float>(increment) + static_cast<float>(from)));
    if (text) text->text = format.DamageText(shown);
    co_await engine::Awaiters::NextFrame();
  }
  // Writes the total in whole-number arithmetic, so the final text does not depend on the float
  // calculation.
  if (text) text->text = format.DamageText(from + increment);
}

// Closes with true, so OnClosing tells listeners to close the hero list as well; the back button
// passes false. Saving comes before closing, so the choice is stored before any listener reacts.
void CharacterView::SelectClicked() {
  if (std::shared_ptr<ProtoData> data = ProtoData::Instance())
    HeroProgress(PlayerModel::Instance(), *data).Select(heroType);
  PlayerModel::Save();
  Close(true);
}

// Ignored while the view is hidden; the chooser opens for the hero currently displayed.
void CharacterView::OpenHatChooser() {
  if (!IsShowing() || !hatChooser) return;
  metaui::PlaySound(AudioClipType::UIClick);
  hatChooser->Open(heroType);
}

// Called from RefreshUI and after the chooser equips a hat, so the preview and the button icon
// change together.
void CharacterView::ShowWornHat(int hat) {
  if (heroPreview) heroPreview->Wear(hat);
  if (!hatButtonIcon) return;
  // Stays null both when there is no hat and when the database throws, so both cases end in the
  // default icon.
  const shooter::CosmeticItem* item = nullptr;
  try {
    item = shooter::HatDatabase::Instance().HatAt(hat);
  } catch (const std::exception&) {
    // The chooser has logged it: the button shows its default hat.
  }
  // Without a hat the button offers the first one.
  metaui::SetPicture(*hatButtonIcon, item ? item->iconSheet : "HatIcons", item ? item->iconFrame : 0);
}

// Goes back one layer at a time: an open hat chooser is closed first and the view stays, so
// leaving from there takes a second press.
void CharacterView::CloseView() {
  if (!IsShowing()) return;
  if (hatChooser && hatChooser->IsShowing()) {
    hatChooser->Close();
    return;
  }
  metaui::PlaySound(AudioClipType::UIClick);
  Close(false);
}

void CharacterView::Close(bool closeCharacterSelection) {
  // Switched off directly instead of through its own Close, since the whole view is about to fade.
  if (hatChooser) hatChooser->gameObject().SetActive(false);
  // Raised before the fade, so the screen behind can be prepared while this one is still covering
  // it.
  OnClosing.Invoke(closeCharacterSelection);
  engine::Ref<CharacterView> self(this);
  engine::UiFader::FadeOutSimple(gameObject(), 0.3f)->OnComplete([self] {
    if (self) self->Hide();
  });
}

// Empty text hides the line and sets the timer to zero, which also stops Update from counting. A
// new refusal restarts the full time instead of adding to what is left.
void CharacterView::ShowRefusal(const std::string& text) {
  if (!refusalText) return;
  refusalText->text = text;
  refusalLeft_ = text.empty() ? 0 : RefusalSeconds;
  metaui::SetShown(&refusalText->gameObject(), !text.empty());
}

// Does nothing unless a refusal is on screen. With 0.01 seconds left and a frame of 0.016 the
// timer drops to -0.006, the line is hidden once, and later frames return at the first test.
void CharacterView::Update() {
  if (refusalLeft_ <= 0) return;
  refusalLeft_ -= engine::Time::deltaTime();
  if (refusalLeft_ <= 0) metaui::SetShown(refusalText ? &refusalText->gameObject() : nullptr, false);
}

}  // namespace bb
