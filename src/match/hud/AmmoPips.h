#pragma once
// The row of ammunition pips over the local character: one ReloadBar per round of the clip (more are made
// when a bigger clip comes along), set from the weapon's numbers each frame. A dry shot shakes the row and
// flashes every pip.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/hud/HudRules.h"
#include "match/hud/ReloadBar.h"

namespace bb {

class AmmoPips : public engine::Cloneable<AmmoPips> {
 public:
  engine::Vec2 pipSize{22, 36};
  std::vector<engine::Ref<ReloadBar>> bars;

  // Applies PipStates to the pips: clip size, rounds left in the clip, and the clip's reload status against
  // its reload time (seconds).
  void Show(int clipSize, int roundsLeft, float reloadStatus, float clipReloadTime);
  // The weapon clicked on an empty clip.
  void DryShot();
  // The states last applied, one per pip.
  const std::vector<PipState>& states() const { return states_; }

  static AmmoPips& Build(engine::GameObject& parent, engine::Vec2 position);

 private:
  std::vector<PipState> states_;
};

}  // namespace bb
