/*
 * Computes the closing zone in two ways from the same list of steps. DeadZoneAt works out the
 * state for any moment directly, while DeadZoneShrink keeps a side, a step and a timer and moves
 * them on by one frame at a time. The second discards the time left over when a step ends, so the
 * two can differ by fractions of a frame.
 */
#include "match/DeadZoneSchedule.h"

#include <utility>

namespace bb {

std::string ZoneShrinkingInHint(float secondsLeft) {
  return "Safe area shrinking in " + std::to_string(static_cast<int>(secondsLeft)) + " seconds\u2026";
}

bool ZoneActive(bool gameStarted, double remainingTime) { return gameStarted && remainingTime < 0; }

DeadZoneState DeadZoneAt(std::span<const DeadZoneShrinkStep> steps, float startSide, float seconds) {
  DeadZoneState state;
  state.side = startSide;
  // t is the time still to be spent: each finished pause and shrink is taken off it. With a pause
  // of 5, a speed of 2 and a size of 20 from side 40, second 10 leaves t = 5 after the pause, the
  // shrink lasts 10, and the side is 40 - 2 * 5 = 30.
  float t = seconds < 0 ? 0 : seconds;
  for (const DeadZoneShrinkStep& step : steps) {
    if (t <= step.pauseBeforeStart) {
      float left = step.pauseBeforeStart - t;
      if (left <= ZoneHintLeadSeconds) state.hint = ZoneShrinkingInHint(left);
      return state;
    }
    t -= step.pauseBeforeStart;
    state.hint = std::string(ZoneShrinkingHint);
    if (state.side > step.deadZoneRadius) {
      if (step.deadZoneShrinkingSpeedPerSecond <= 0) {
        state.shrinking = true;  // a step that never shrinks never ends
        return state;
      }
      float duration = (state.side - step.deadZoneRadius) / step.deadZoneShrinkingSpeedPerSecond;
      if (t < duration) {
        state.side -= step.deadZoneShrinkingSpeedPerSecond * t;
        state.shrinking = true;
        return state;
      }
      t -= duration;
    }
    state.side = step.deadZoneRadius;
    ++state.step;
  }
  return state;
}

DeadZoneShrink::DeadZoneShrink(std::vector<DeadZoneShrinkStep> shrinkSteps, float startSide)
    : steps(std::move(shrinkSteps)), side(startSide) {}

DeadZoneFrame DeadZoneShrink::Advance(float frameTime) {
  DeadZoneFrame frame;
  // The timer runs on even after the last step, when the frame returned is empty.
  timer += frameTime;
  if (Finished()) return frame;
  const DeadZoneShrinkStep& step = steps[static_cast<std::size_t>(currentStep)];
  if (timer > step.pauseBeforeStart) {
    frame.hint = std::string(ZoneShrinkingHint);
    float newSide = side - step.deadZoneShrinkingSpeedPerSecond * frameTime;
    // Passing below the size ends the step and the side is set to the size exactly, so a long
    // frame cannot overshoot. The next step's pause then counts from 0.
    if (newSide < step.deadZoneRadius) {
      ++currentStep;
      timer = 0;
      newSide = step.deadZoneRadius;
    }
    side = newSide;
    frame.side = side;
  } else if (step.pauseBeforeStart - timer <= ZoneHintLeadSeconds) {
    frame.showHint = true;
    frame.hint = ZoneShrinkingInHint(step.pauseBeforeStart - timer);
  }
  return frame;
}

}  // namespace bb
