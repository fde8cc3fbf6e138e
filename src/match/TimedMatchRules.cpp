/*
 * Ends a started match one second early: a length of 180 ends at 179.
 */
#include "match/TimedMatchRules.h"

namespace bb {

bool TimedMatchRules::MatchOver(const MatchSnapshot& snapshot) const {
  return snapshot.elapsedTime + 1 >= snapshot.gameLength && snapshot.gameStarted && !snapshot.isGameOver;
}

}  // namespace bb
