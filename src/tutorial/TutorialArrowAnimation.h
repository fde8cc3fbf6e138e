#pragma once
// A hint arrow on the map: whenever it is shown it pulses, growing to 1.3 times its size over one second and
// starting again, until it is hidden.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace bb {

class TutorialArrowAnimation : public engine::Component {
 public:
  static constexpr float PulseScale = 1.3f;
  static constexpr float PulseSeconds = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenHandle pulse_;
};

}  // namespace bb
