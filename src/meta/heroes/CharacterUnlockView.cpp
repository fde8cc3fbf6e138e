/*
 * Shows one newly gained hero on a full-screen panel and reveals it in three steps. Build makes
 * the hidden tree, Setup fills it for a hero and shrinks the three parts to zero, and
 * PlayAnimation starts the task that grows them back one by one. That order matters: without Setup
 * the parts would keep the scale of the last reveal and the growth would not be seen. Closing
 * fades the panel out, hides it and then raises OnClosed.
 */
#include "meta/heroes/CharacterUnlockView.h"

#include <memory>

#include "data/ProtoData.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiTweens.h"
#include "meta/SpriteScriptable.h"
#include "meta/heroes/HeroLook.h"
#include "meta/ui/MetaUi.h"
#include "services/widgets/Widgets.h"

namespace bb {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAlign;

}  // namespace

// The name, type and description start empty and the hero and gun pictures are placeholders; Setup
// replaces them through the Refs stored at the end.
CharacterUnlockView& CharacterUnlockView::Build(GameObject& parent) {
  using namespace metaui;
  GameObject& root = engine::UiFactory::Node("CharacterUnlockView", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);
  auto& view = root.AddComponent<CharacterUnlockView>();

  GameObject& backdrop = engine::UiFactory::Image("Backdrop", root, {}, {}, Night.WithAlpha(0.97f));
  backdrop.GetComponent<RectTransform>()->StretchToParent();
  backdrop.GetComponent<RectTransform>()->sizeDelta = {600, 600};

  GameObject& heroes = engine::UiFactory::Node("HeroContainer", root, {-380, 20}, {760, 760});
  GameObject& rays = Picture("Rays", heroes, {}, {900, 900}, "RevealRays", Gold.WithAlpha(0.4f));
  // Sets the final colour outright, so the rays end at 0.85 alpha whatever Picture did with the
  // 0.4 tint.
  rays.GetComponent<engine::Image>()->color = Gold.WithAlpha(0.85f);
  auto& pulse = rays.AddComponent<ScaleUpAndDown>();
  pulse.scalingFactor = 0.06f;
  pulse.cycleSpeed = 2;
  pulse.SetEffectActive(true);
  GameObject& banner = Panel("Banner", heroes, {0, 330}, {600, 150}, "Ribbon", Warning);
  // The banner, card and info panel are decoration and give up raycasts, so they do not catch
  // taps.
  banner.GetComponent<engine::Image>()->raycastTarget = false;
  Label("Label", banner, {0, 12}, {440, 90}, "NEW HERO!", 54);
  GameObject& card = Panel("Card", heroes, {0, -20}, {480, 520}, "HeroCard", Mist);
  card.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& hero = Picture("Hero", card, {0, 50}, {400, 400}, "HeroIconMottlewhisk", Cream);
  GameObject& gun = Picture("Gun", card, {0, -196}, {300, 90}, "ShotgunIcon", Mist);

  GameObject& info = Panel("InfoContainer", root, {470, 70}, {820, 520}, "PanelDark", Plum);
  info.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& name = Label("Name", info, {0, 170}, {760, 100}, "", 76, TextAlign::Center, Gold);
  GameObject& type = Label("Type", info, {0, 90}, {760, 56}, "", 42, TextAlign::Center, Cream);
  GameObject& description = Label("Description", info, {0, -80}, {700, 240}, "", 34, TextAlign::Center, Cream, false);
  TextOf(description).wrap = true;

  GameObject& ok = Button("OkButton", root, {470, -320}, {420, 130}, "OK", "ButtonGreen", Grass);

  view.heroNameLabel = TextOf(name);
  view.heroTypeLabel = TextOf(type);
  view.heroDescriptionLabel = TextOf(description);
  view.heroImage = *hero.GetComponent<engine::Image>();
  view.gunImage = *gun.GetComponent<engine::Image>();
  view.cardImage = *card.GetComponent<engine::Image>();
  view.heroContainer = heroes;
  view.infoContainer = info;
  view.okButton = ok;
  engine::Ref<CharacterUnlockView> self(view);
  ok.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (self) self->Close();
  });
  return view;
}

// Missing texts in the data become empty strings, so nothing of the previous hero remains. Without
// ProtoData the labels keep their old text, while pictures and scales are still set.
void CharacterUnlockView::Setup(HeroType hero) {
  using namespace metaui;
  heroType = hero;
  if (std::shared_ptr<ProtoData> data = ProtoData::Instance()) {
    const HeroStatData& row = data->GetHeroStatData(hero);
    if (heroNameLabel) heroNameLabel->text = row.Name.value_or("");
    if (heroTypeLabel) heroTypeLabel->text = row.HeroTypeDescription.value_or("");
    if (heroDescriptionLabel) heroDescriptionLabel->text = row.Description.value_or("");
  }
  const SpriteScriptable& pictures = SpriteScriptable::Instance();
  if (heroImage) SetPicture(*heroImage, pictures.GetHeroIcon(hero));
  if (gunImage) SetPicture(*gunImage, pictures.GetGun(hero));
  if (cardImage) HeroLook::SkinCard(*cardImage, hero, true);
  for (GameObject* part : {heroContainer.get(), infoContainer.get(), okButton.get()}) {
    if (!part) continue;
    // A grow tween left from an earlier reveal would go on writing the scale and undo the zero set
    // next, so it is killed first.
    engine::UiTweens::Kill(*part);
    part->transform().localScale = {0, 0, 0};
  }
}

// Stopping the earlier task first keeps two reveals from driving the same parts.
void CharacterUnlockView::PlayAnimation() {
  metaui::PlaySound(AudioClipType::UINewCharacter);
  StopAllTasks();
  StartTask(Reveal());
}

engine::Task<void> CharacterUnlockView::Reveal() {
  for (const engine::Ref<GameObject>& part : {heroContainer, infoContainer, okButton}) {
    if (!part) continue;
    // OutBack overshoots the target scale of 1 and settles back, which gives the burst.
    engine::TweenHandle grow = engine::UiTweens::Scale(*part, 1, StepSeconds);
    grow->SetEase(engine::Ease::OutBack);
    // Named, not a temporary of the co_await expression: GCC 12 destroys such temporaries twice.
    auto grown = engine::Awaiters::Until([grow] { return !grow->IsActive(); });
    co_await grown;
  }
}

// A call while hidden does nothing, so OnClosed is not raised for a view that was not open. Hide
// runs before OnClosed, so listeners find the view already inactive and may open the next screen.
void CharacterUnlockView::Close() {
  if (!IsShowing()) return;
  metaui::PlaySound(AudioClipType::UIClick);
  engine::Ref<CharacterUnlockView> self(this);
  engine::UiFader::FadeOutSimple(gameObject(), 0.5f)->OnComplete([self] {
    if (!self) return;
    self->Hide();
    self->OnClosed.Invoke();
  });
}

}  // namespace bb
