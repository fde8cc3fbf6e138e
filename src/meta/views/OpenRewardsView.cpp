/*
 * Presents one reward, grows its parts in and fades away on OK. Setup has to come first: it
 * chooses text and pictures by reward type and shrinks the parts to zero, and PlayAnimation brings
 * them back to full size in order. revealed_ records that the sequence ran to its end, and
 * closing_ lets Close act once per Setup. Callbacks that run later hold a Ref and check it, so a
 * view destroyed in the meantime is skipped.
 */
#include "meta/views/OpenRewardsView.h"

#include "data/ProtoData.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiTweens.h"
#include "meta/AudioClipType.h"
#include "meta/SpriteScriptable.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

// Token titles carry fixed hero names, while an unlock takes its name from the caller. The last
// return is reached by a number cast to RewardType that matches no case.
std::string OpenRewardsView::YouGotText(RewardType type, const std::string& unlockedHeroName) {
  switch (type) {
    case RewardType::Coin: return "Coins";
    case RewardType::RiflerToken: return "Upgrade Tokens for: Rolf Ember";
    case RewardType::SniperToken: return "Upgrade Tokens for: Tamsin Vole";
    case RewardType::ShotgunnerToken: return "Upgrade Tokens for: Mottlewhisk";
    case RewardType::Trophy: return "Trophies";
    case RewardType::RiflerUnlock:
    case RewardType::SniperUnlock:
    case RewardType::ShotgunnerUnlock: return "Unlocked new character: " + unlockedHeroName;
  }
  return "Game has no idea what you got, contact support.";
}

void OpenRewardsView::Setup(RewardType type, int amount, const std::string& unlockedHeroName) {
  rewardType = type;
  revealed_ = false;
  closing_ = false;
  // A sequence still running from an earlier reveal would go on scaling the parts and set
  // revealed_ again after the reset above.
  Tweener::Kill(this);
  if (Text* t = amountText.get()) {
    t->SetText(std::string("+").append(std::to_string(amount)));
    // An unlock hides the amount further down, so a view reused for coins or tokens has to switch
    // it back on.
    t->gameObject().SetActive(true);
  }
  // Start with the three pictures off, so that nothing from the previous reward stays beside the
  // new one; the branches below switch on what they need.
  for (Image* picture : {gunImage.get(), heroIcon.get(), currencyIcon.get()}) {
    if (picture) picture->gameObject().SetActive(false);
  }
  if (Text* t = youGotText.get()) t->SetText(YouGotText(type, unlockedHeroName));
  const SpriteScriptable* pictures = menu::Pictures();
  HeroType hero = HeroType::Rifler;
  // This range test relies on the reward values starting at 0 with ShotgunnerUnlock as the
  // highest. A value outside it gets the fallback title and no picture.
  bool known = static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(RewardType::ShotgunnerUnlock);
  // For an unlock, hero comes back as the hero whose gun is shown. When the picture table is
  // missing, the images are still switched on and keep the picture they had.
  if (ProtoData::IsHeroUnlock(type, hero)) {
    if (Image* gun = gunImage.get()) {
      if (pictures) menu::SetPicture(gun->gameObject(), pictures->GetGun(hero), menu::Gold);
      gun->gameObject().SetActive(true);
    }
    if (Image* icon = heroIcon.get()) {
      if (pictures) menu::SetPicture(icon->gameObject(), pictures->GetRewardIcon(type), menu::Gold);
      icon->gameObject().SetActive(true);
    }
    if (Text* t = amountText.get()) t->gameObject().SetActive(false);
  } else if (known) {
    if (Image* icon = currencyIcon.get()) {
      if (pictures) menu::SetPicture(icon->gameObject(), pictures->GetRewardIcon(type), menu::Gold);
      icon->gameObject().SetActive(true);
    }
  }
  GameObject* ok = okButton ? &okButton->gameObject() : nullptr;
  GameObject* amountObject = amountText ? &amountText->gameObject() : nullptr;
  GameObject* title = youGotText ? &youGotText->gameObject() : nullptr;
  // Parts that are not set are null here and skipped. The pictures need no entry of their own,
  // because they are children of rewardContainer and scale with it.
  for (GameObject* part : {rewardContainer.get(), title, amountObject, ok}) {
    if (part) part->transform().localScale = {0, 0, 1};
  }
}

// Appended steps run one after another: 0.2 s for the title, 0.2 s for the container, 0.2 s for
// the amount and 0.5 s for the button, 1.1 s in all. The tweens only grow to scale 1, so without a
// Setup before it there would be nothing to see.
void OpenRewardsView::PlayAnimation() {
  Tweener::Kill(this);
  auto chain = Tweener::CreateSequence();
  // The target is what Tweener::Kill(this) finds the sequence by, and the link ties it to the
  // view's lifetime.
  chain->SetTarget(this).SetLink(lifeToken());
  if (Text* t = youGotText.get()) chain->Append(UiTweens::Scale(t->gameObject(), 1.0f, 0.2f));
  chain->AppendCallback([] { menu::PlaySfx(AudioClipType::UICollect); });
  if (GameObject* c = rewardContainer.get()) chain->Append(UiTweens::Scale(*c, 1.0f, 0.2f));
  if (Text* t = amountText.get()) chain->Append(UiTweens::Scale(t->gameObject(), 1.0f, 0.2f));
  if (Button* ok = okButton.get()) chain->Append(UiTweens::Scale(ok->gameObject(), 1.0f, 0.5f));
  Ref<OpenRewardsView> self(this);
  chain->AppendCallback([self] {
    OpenRewardsView* view = self.get();
    if (!view) return;
    // Set before the event, so a listener that asks IsRevealed gets true.
    view->revealed_ = true;
    view->OnRevealed.Invoke();
  });
}

void OpenRewardsView::Close() {
  // A second tap during the fade would otherwise raise the unlock request twice. Setup clears the
  // flag for the next reward.
  if (closing_) return;
  closing_ = true;
  menu::PlaySfx(AudioClipType::UIClick);
  HeroType hero = HeroType::Rifler;
  // Raised before the fade starts, so listeners run while this view is still on screen.
  if (ProtoData::IsHeroUnlock(rewardType, hero)) RequestCharacterUnlockView.Invoke(hero);
  Ref<OpenRewardsView> self(this);
  UiFader::FadeOut(gameObject(), FadeTime)->OnComplete([self] {
    if (OpenRewardsView* view = self.get()) view->gameObject().SetActive(false);
  });
}

OpenRewardsView& OpenRewardsView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("OpenRewardsView", parent);
  menu::Blocker("Dim", root, Color::FromBytes(12, 10, 28, 200));
  GameObject& window = menu::Panel("Window", root, {0, 0}, {1100, 880}, true);
  // Room for a two-line title ("Unlocked new character:" and the name) above the picture.
  GameObject& youGot = menu::Label("YouGotText", window, {0, 345}, {1020, 130}, "", 56, menu::Gold);
  menu::TextOf(youGot).wrap = true;

  GameObject& container = menu::Panel("RewardContainer", window, {0, 55}, {560, 380});
  GameObject& hero = menu::Picture("HeroIcon", container, {-60, 20}, {340, 340}, "HeroIconMottlewhisk");
  GameObject& gun = menu::Picture("GunImage", container, {100, -110}, {300, 130}, "ShotgunIcon");
  // Shares the container with the hero and gun but sits at its centre, as Setup shows either those
  // two or this one.
  GameObject& currency = menu::Picture("CurrencyIcon", container, {0, 0}, {280, 280}, "Coin");
  GameObject& amount = menu::Label("AmountText", window, {0, -200}, {600, 120}, "+0", 96);
  GameObject& ok = menu::Button("OkButton", window, {0, -335}, {400, 140}, "OK", menu::ButtonStyle::Green, 62);

  auto& view = root.AddComponent<OpenRewardsView>();
  view.heroIcon = menu::ImageOf(hero);
  view.gunImage = menu::ImageOf(gun);
  view.currencyIcon = menu::ImageOf(currency);
  view.youGotText = menu::TextOf(youGot);
  view.amountText = menu::TextOf(amount);
  view.okButton = *ok.GetComponent<engine::Button>();
  view.rewardContainer = container;
  Ref<OpenRewardsView> self(view);
  ok.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (OpenRewardsView* v = self.get()) v->Close();
  });
  // Neither Setup nor PlayAnimation activates the root, so the caller has to do it.
  root.SetActive(false);
  return view;
}

}  // namespace bb
