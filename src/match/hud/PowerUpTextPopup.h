#pragma once
// A text that pops up where a power-up was collected ("Damage UP", "Health UP"): Show puts it at the
// pickup's place; with a negative delay it rises at once, otherwise it stays hidden for `delay` seconds
// first; it rises by `rise` canvas units in 0.3 s, stays 0.3 s and hides (back to the HUD's pool). It holds
// a world position rather than the pickup, which is gone by then.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"  // the float Lerp a float tween needs
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace bb {

class PowerUpTextPopup : public engine::Cloneable<PowerUpTextPopup> {
 public:
  static constexpr float RiseTime = 0.3f;
  static constexpr float StayTime = 0.3f;

  engine::Ref<engine::Text> powerUpText;
  engine::Vec2 worldPosition;
  float rise = 90;  // canvas units

  void Show(const std::string& text, float delay);
  // Canvas units above the start it has risen so far.
  float risen() const { return offset_; }
  bool textShown() const;
  void LateUpdate() override;

  static PowerUpTextPopup& Build(engine::GameObject& parent);

 private:
  void Place();
  float offset_ = 0;
  engine::TweenHandle sequence_;
};

}  // namespace bb
