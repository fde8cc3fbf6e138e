/*
 * Keeps a row of ReloadBars in step with the weapon's clip. Show adds bars as needed, has
 * PipStates work out a state for each and copies those onto the bars, while DryShot only animates
 * what is there.
 */
#include "match/hud/AmmoPips.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"

namespace bb {

void AmmoPips::Show(int clipSize, int roundsLeft, float reloadStatus, float clipReloadTime) {
  while (static_cast<int>(bars.size()) < clipSize) bars.push_back(ReloadBar::Build(gameObject(), pipSize));
  states_ = PipStates(static_cast<int>(bars.size()), clipSize, roundsLeft, reloadStatus, clipReloadTime);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    ReloadBar* bar = bars[i].get();
    if (!bar) continue;
    const PipState& state = states_[i];
    bar->gameObject().SetActive(state.look != PipLook::Hidden);
    if (state.look == PipLook::Full) bar->SetFull();
    else bar->SetProgress(state.progress);
  }
}

void AmmoPips::DryShot() {
  // Finishes a shake still running, so the new one starts from the row's resting place.
  engine::UiTweens::Kill(gameObject(), true);
  engine::UiTweens::ShakePosition(gameObject(), 0.35f, {14, 4}, 14, 90);
  for (const engine::Ref<ReloadBar>& bar : bars) {
    if (ReloadBar* pip = bar.get()) pip->FlashColor();
  }
}

AmmoPips& AmmoPips::Build(engine::GameObject& parent, engine::Vec2 position) {
  engine::GameObject& row = engine::UiFactory::Node("AmmoPips", parent, position, {200, 40});
  auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 5;
  layout.childAlignment = engine::ChildAlignment::MiddleCenter;
  return row.AddComponent<AmmoPips>();
}

}  // namespace bb
