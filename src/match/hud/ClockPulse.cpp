/*
 * Steps the clock's pulse by one frame, at most one pulse per call: at 10, timeLeft 10.9 fires,
 * leaving 9.
 */
#include "match/hud/ClockPulse.h"

#include <algorithm>

namespace bb {

bool ClockPulse::Advance(double timeLeft, bool hasStartTime, float deltaTime) {
  bool pulsed = false;
  if (hasStartTime && timeLeft < curRemainingTimeTick + 1) {
    red = true;
    scale = 2;
    --curRemainingTimeTick;
    pulsed = true;
  }
  scale = std::max(1.0f, scale - 5 * deltaTime);
  return pulsed;
}

}  // namespace bb
