#pragma once
// The hero view: one hero's picture, gun, texts and stats at its level (with what the next level adds), its
// tokens and the cost of the next level (red where the player has too few), and the upgrade and select
// buttons. An accepted upgrade changes the profile at once and plays its count-up (level, then health, then
// damage), saving when it ends; a refused one plays the refusal sound and says what is missing. A hero at
// its highest level shows that instead of a cost and offers no upgrade. The menu controller routes
// OnUpgraded (refresh the list) and OnClosing (true: the hero was chosen, close the list too).
//
// The card shows the hero as it looks in a match, wearing the player's hat; its hat button (for unlocked
// heroes) opens the hat chooser over the view, which the close button and the back key close first.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "meta/heroes/CharacterCustomizer.h"
#include "meta/heroes/HeroPreview.h"
#include "meta/heroes/HeroProgress.h"

namespace bb {

class CharacterView : public engine::Cloneable<CharacterView> {
 public:
  static constexpr float UpgradeScale = 1.3f;
  static constexpr float CountUpSeconds = 0.3f;
  static constexpr float RefusalSeconds = 2.5f;

  engine::Ref<engine::Text> heroNameLabel, heroTypeLabel, heroDescriptionLabel, heroLevelText, healthText,
      attackTypeText, damageText, rangeText, reloadTimeText, tokenCost, coinCost, currentTokens;
  engine::Ref<engine::Text> healthNextText, damageNextText;  // what the next level adds
  engine::Ref<engine::Text> refusalText;                     // why the last upgrade was refused
  engine::Ref<engine::Image> tokenImage, heroImage, gunImage, cardImage;
  engine::Ref<engine::GameObject> tokenLabel, selectButton, upgradeButton, lockedText, selectedLabel;
  engine::Ref<engine::GameObject> costGroup;      // the next level's cost, hidden at the highest level
  engine::Ref<engine::GameObject> maxLevelLabel;  // shown at the highest level
  engine::Ref<HeroPreview> heroPreview;            // the hero on the card; heroImage is its body
  engine::Ref<engine::GameObject> hatButton;       // opens the hat chooser
  engine::Ref<engine::Image> hatButtonIcon;        // the worn hat's icon on it
  engine::Ref<CharacterCustomizer> hatChooser;
  HeroType heroType = HeroType::ShotGunner;

  engine::UiEvent<> OnUpgraded;
  engine::UiEvent<bool> OnClosing;

  static CharacterView& Build(engine::GameObject& parent);

  // Fills the view for one hero from the profile and the game data.
  void RefreshUI(HeroType hero);
  // The upgrade button: refused (sound and reason) without enough coins or tokens, else the upgrade and
  // its count-up. Ignored while a count-up runs.
  void UpgradeClicked();
  // The select button: an unlocked hero becomes the one to fight with; saved either way, then the view
  // closes together with the list.
  void SelectClicked();
  // The close button and the back key: closes the hat chooser when it is open, else back to the list.
  void CloseView();
  // The hat button: the chooser, with this hero in its preview.
  void OpenHatChooser();
  // OnClosing with the flag, a short fade, hidden.
  void Close(bool closeCharacterSelection);

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShowing() const { return gameObject().activeInHierarchy(); }
  bool IsUpgrading() const { return upgrading_; }

  void Update() override;

 private:
  engine::Task<void> UpgradeSequence(HeroType hero);
  engine::Task<void> CountUp(engine::Ref<engine::Text> text, std::int32_t from, std::int32_t increment,
                             std::int32_t projectiles);
  void ShowRefusal(const std::string& text);
  void ShowWornHat(int hat);

  bool upgrading_ = false;
  float refusalLeft_ = 0;
};

}  // namespace bb
