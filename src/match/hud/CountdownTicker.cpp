/*
 * Turns a falling countdown into the numbers to show: from 3, a first countdown of 1.5 returns 3,
 * 2.
 */
#include "match/hud/CountdownTicker.h"

namespace bb {

std::vector<int> CountdownTicker::Advance(bool countdownStarted, float countdown) {
  std::vector<int> reached;
  while (countdownStarted && curCountdown >= 0 && countdown <= static_cast<float>(curCountdown)) {
    reached.push_back(curCountdown);
    --curCountdown;
  }
  return reached;
}

}  // namespace bb
