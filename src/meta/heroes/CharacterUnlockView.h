#pragma once
// The new-hero reveal after a hero was unlocked on the trophy road: the hero and its gun burst in over a
// glow, then its name, type and description, then the OK button, each growing from nothing after the one
// before. The menu controller shows it (Show, or a fader over it) and calls PlayAnimation once it is in.
#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class CharacterUnlockView : public engine::Cloneable<CharacterUnlockView> {
 public:
  static constexpr float StepSeconds = 0.3f;

  engine::Ref<engine::Text> heroNameLabel, heroTypeLabel, heroDescriptionLabel;
  engine::Ref<engine::Image> heroImage, gunImage, cardImage;
  engine::Ref<engine::GameObject> heroContainer, infoContainer, okButton;
  HeroType heroType = HeroType::ShotGunner;
  engine::UiEvent<> OnClosed;  // after the fade out; the menu controller may go on from there

  static CharacterUnlockView& Build(engine::GameObject& parent);

  // Fills the reveal for a hero, its three parts shrunk to nothing.
  void Setup(HeroType hero);
  // The reveal's sound and the three parts growing in turn.
  void PlayAnimation();
  // The OK button (and the back key): sound, fade out, hidden.
  void Close();

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  bool IsShowing() const { return gameObject().activeInHierarchy(); }

 private:
  engine::Task<void> Reveal();
};

}  // namespace bb
