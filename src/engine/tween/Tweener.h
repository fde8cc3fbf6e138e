#pragma once
// The running tweens. The frame loop advances them once per frame after LateUpdate (TweenSystem), with game
// time or unscaled time as each tween asks. Frame-thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Tweener {
 public:
  // Starts a tween: it runs from the next Update on.
  static TweenHandle Add(TweenHandle tween);

  template <typename T>
  static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                           float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    Add(tween);
    return tween;
  }

  // A new, running sequence; fill it before the next Update.
  static std::shared_ptr<Sequence> CreateSequence();

  // Shakes a 2D value around the value it has when the shake starts and returns it there at the end:
  // `vibrato` swings over the duration, each turning by 180 degrees give or take up to `randomness` degrees,
  // with an amplitude that falls from `strength` to 0.
  static TweenHandle Shake(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, float duration,
                           Vec2 strength, int vibrato = 10, float randomness = 90);

  // Advances every tween: game-time tweens by `deltaTime`, unscaled ones by `unscaledDeltaTime`.
  static void Update(float deltaTime, float unscaledDeltaTime);

  // Kills every tween whose target is `target`; returns how many. With complete they jump to their end first.
  static int Kill(const void* target, bool complete = false);
  static void KillAll();
  static bool IsTweening(const void* target);
  static std::size_t ActiveCount();
};

}  // namespace engine
