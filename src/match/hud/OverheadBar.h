#pragma once
// The bar over a character's head: its name, a health bar (green for the local human, red for the others)
// with a pale trail that catches up after a hit, a shield bar that shows while there is shield, and for the
// local human the ammunition pips. A UI node that follows the character's transform through the camera; it
// hides itself when the character is gone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFollowWorld.h"
#include "match/hud/AmmoPips.h"

namespace bb {

class OverheadBar : public engine::Cloneable<OverheadBar> {
 public:
  // World units from the character's position (its feet) to the bar.
  static constexpr engine::Vec2 DefaultOffset{0, 2.05f};

  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Image> healthFill;
  engine::Ref<engine::Image> healthTrail;
  engine::Ref<engine::GameObject> healthBack;
  engine::Ref<engine::Image> shieldFill;
  engine::Ref<engine::GameObject> shieldBack;
  engine::Ref<AmmoPips> pips;
  // Whether the health of characters other than the local human is shown.
  bool showHealth = true;
  // Seconds the trail waits after a hit before it catches up, and how fast it does (fill per second).
  float trailDelay = 0.35f;
  float trailSpeed = 1.2f;

  // Names the bar and picks its colours: the local human's bar is green and carries the pips.
  void Setup(const std::string& name, bool isLocal);
  void SetHealth(int hp, int maxHealth);
  void SetShield(int shield, int maxShield);
  bool isLocal() const { return isLocal_; }
  float healthShown() const;

  void Update() override;

  // A bar under `parent` (a full-screen node of the HUD canvas) that follows `character`.
  static OverheadBar& Build(engine::GameObject& parent, engine::GameObject& character,
                            engine::Vec2 worldOffset = DefaultOffset);

 private:
  bool isLocal_ = false;
  float sinceHit_ = 0;
};

}  // namespace bb
