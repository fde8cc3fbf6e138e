#pragma once
// The reward reveal after a trophy-road claim: what the claim granted (coins, a hero's upgrade tokens,
// trophies or a new hero with its gun) and how much. It grants nothing itself. Setup prepares the texts and
// pictures; PlayAnimation grows them in one after another (the title, then the reward with UICollect, the
// amount, the OK button) and raises OnRevealed when done, where the menu saves the claim. OK (Close) plays
// UIClick, asks for the new-hero reveal after an unlock (RequestCharacterUnlockView) and fades the view out
// over 0.5 s. Frame thread only.
#include <string>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class OpenRewardsView : public engine::Cloneable<OpenRewardsView> {
 public:
  static constexpr float FadeTime = 0.5f;

  engine::Ref<engine::Image> heroIcon;
  engine::Ref<engine::Image> currencyIcon;
  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::Text> youGotText;
  engine::Ref<engine::Text> amountText;
  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::GameObject> rewardContainer;
  engine::UiEvent<HeroType> RequestCharacterUnlockView;
  engine::UiEvent<> OnRevealed;
  RewardType rewardType = RewardType::Coin;

  // The title for a reward: "Coins", "Upgrade Tokens for: <hero>", "Trophies", "Unlocked new character: "
  // + the unlocked hero's name, and a plea to contact support for a value that is no reward.
  static std::string YouGotText(RewardType rewardType, const std::string& unlockedHeroName);

  // unlockedHeroName: the game data's name of the hero an unlock reward unlocks (unused otherwise).
  void Setup(RewardType type, int amount, const std::string& unlockedHeroName = {});
  void PlayAnimation();
  bool IsRevealed() const { return revealed_; }
  void Close();

  static OpenRewardsView& Build(engine::GameObject& parent);

 private:
  bool revealed_ = false;
  bool closing_ = false;
};

}  // namespace bb
