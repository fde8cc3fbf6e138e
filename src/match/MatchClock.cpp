/*
 * Works out when the match starts and how much of it remains, from room times passed in by the
 * caller. The only state is MatchClock, whose startTime must be set before Check.
 */
#include "match/MatchClock.h"

#include <algorithm>
#include <cmath>

namespace bb {

bool AllPlayersReady(std::span<const int> readinessMarkers) {
  return std::none_of(readinessMarkers.begin(), readinessMarkers.end(),
                      [](int marker) { return marker == NotReadyMarker; });
}

double CheckTimeSeeingAllReady(double sceneStart, std::span<const double> readyTimes) {
  double firstCheck = sceneStart + FirstReadinessCheckDelay;
  double lastReady = firstCheck;
  for (double ready : readyTimes) lastReady = std::max(lastReady, ready);
  // Rounds up to the next check: with a start at 10 and the last player ready at 11.2, ceil(0.2 /
  // 0.5) is 1, giving 11.5.
  double checks = std::ceil((lastReady - firstCheck) / ReadinessCheckInterval);
  return firstCheck + checks * ReadinessCheckInterval;
}

double GameStartsIn(double masterCheckTime, int preparationTime) { return masterCheckTime + preparationTime; }

float Countdown(double gameStartsIn, double roomTime) { return static_cast<float>(gameStartsIn - roomTime); }

bool CountdownOver(double gameStartsIn, double startTime, double elapsedTime) {
  // Both sides are relative to startTime, so elapsedTime must come from that same startTime.
  return elapsedTime >= gameStartsIn - startTime;
}

void MatchClock::Check(double roomTime, int gameLength) {
  elapsedTime = roomTime - startTime;
  remainingTime = gameLength - elapsedTime;
}

}  // namespace bb
