#pragma once
// The critically damped spring that game engines call smooth-damp: moves `current` toward `target` so that
// it arrives in about `smoothTime` seconds without overshooting, carrying its speed in `velocity` from one
// call to the next. No speed limit. `deltaTime` > 0 seconds.
#include <algorithm>

#include "engine/core/Vec.h"

namespace bb {

inline engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                               float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cheap, close fit of exp(-x) for the spring's decay over the step.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec2 change = current - target;
  const engine::Vec2 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  engine::Vec2 output = target + (change + temp) * decay;
  // Never past the target: stop on it instead.
  if (engine::Vec2::Dot(target - current, output - target) > 0) {
    output = target;
    velocity = {0, 0};
  }
  return output;
}

}  // namespace bb
