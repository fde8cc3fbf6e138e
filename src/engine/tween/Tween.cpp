/*
 * Drives a tween from an absolute elapsed time. Goto waits out the delay, lets OnStart capture
 * start values once, reduces the time to one loop's progress and passes it through Shape to Apply.
 * Running past the last loop, or Kill with complete, applies the end state and then calls
 * Complete.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete && !LinkExpired()) {
    if (!started_) {
      started_ = true;
      OnStart();
    }
    bool endsReversed = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    Apply(Shape(endsReversed ? 0.0f : 1.0f));
    Complete();
  }
  killed_ = true;
}

void Tween::Complete() {
  completed_ = true;
  if (onComplete_) {
    // Moved out before the call, so the action can set a new completion action without losing it.
    auto action = std::move(onComplete_);
    onComplete_ = nullptr;
    action();
  }
}

void Tween::Goto(float elapsed) {
  if (!IsActive()) return;
  if (LinkExpired()) {
    killed_ = true;
    return;
  }
  elapsed_ = elapsed;
  if (elapsed_ < delay_) return;
  if (!started_) {
    started_ = true;
    OnStart();
  }
  float t = elapsed_ - delay_;
  if (duration_ <= 0) {
    Apply(Shape(1.0f));
    Complete();
    return;
  }
  auto loop = static_cast<long>(std::floor(t / duration_));
  if (loops_ >= 0 && loop >= loops_) {
    bool endsReversed = loopType_ == LoopType::Yoyo && loops_ % 2 == 0 && loops_ > 0;
    Apply(Shape(endsReversed ? 0.0f : 1.0f));
    Complete();
    return;
  }
  float local = (t - static_cast<float>(loop) * duration_) / duration_;
  // Odd loops run backwards: with duration 2, t = 2.5 is loop 1 at 0.25, applied as 0.75.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) local = 1.0f - local;
  Apply(Shape(local));
}

}  // namespace engine
