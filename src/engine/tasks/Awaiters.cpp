/*
 * Builds the awaiters that need computing. A delay's wake time is fixed by the call, not by the
 * co_await: Seconds(2) called at game time 10 wakes at 12 or later.
 */
#include "engine/tasks/Awaiters.h"

#include "engine/core/Time.h"

namespace engine {

detail::DelayAwaiter Awaiters::Seconds(float seconds) {
  return {Time::timeAsDouble() + seconds, false};
}

detail::DelayAwaiter Awaiters::SecondsRealtime(float seconds) {
  return {Time::realtimeSinceStartup() + seconds, true};
}

detail::ConditionAwaiter Awaiters::While(std::function<bool()> condition) {
  // ConditionAwaiter waits for true, so the condition is negated.
  return {[condition = std::move(condition)] { return !condition(); }};
}

Task<void> Awaiters::WaitForFrames(int frames) {
  for (int i = 0; i < frames; ++i) co_await EndOfFrame();
}

}  // namespace engine
