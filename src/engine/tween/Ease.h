#pragma once
// Easing functions: map the linear progress t in 0..1 to the eased progress (0 at 0, 1 at 1).

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuint, OutQuint, InOutQuint,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// The eases the UI uses when none is named.
inline constexpr Ease DefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace engine
