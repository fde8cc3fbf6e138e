#pragma once
// The match's clocks, all in room-service seconds (double) from the shared room time: readiness, the
// pre-match countdown and the match clock. Pure functions; the match controller keeps the values.
#include <span>

namespace bb {

// The readiness marker of a room player ("score"): -1 until its match scene has spawned its character.
inline constexpr int NotReadyMarker = -1;

// Every room player has a marker other than -1 (an empty room counts as ready).
bool AllPlayersReady(std::span<const int> readinessMarkers);

// How often the master looks at the readiness markers: first this long after the scene starts, then at
// this interval.
inline constexpr double FirstReadinessCheckDelay = 1.0;
inline constexpr double ReadinessCheckInterval = 0.5;

// The room time of the master's first readiness check that sees every player ready, for a scene started
// at `sceneStart` and players ready at `readyTimes` (room times; a player is seen at a check at or after its
// time). An empty list is seen at the first check.
double CheckTimeSeeingAllReady(double sceneStart, std::span<const double> readyTimes);

// The value the master writes as "gameStartsIn": the room time of its check that saw every player ready
// plus the preparation time (0 on tutorial maps).
double GameStartsIn(double masterCheckTime, int preparationTime);

// The countdown shown to the players: seconds until the match clock starts, as a float (negative once past).
float Countdown(double gameStartsIn, double roomTime);

// The countdown has run out: with no match clock yet (startTime 0) this reads roomTime >= gameStartsIn.
bool CountdownOver(double gameStartsIn, double startTime, double elapsedTime);

struct MatchClock {
  double startTime = 0;    // "gameStartTime"; 0 before the match clock starts
  double elapsedTime = 0;  // room time - startTime
  double remainingTime = 0;  // gameLength - elapsedTime; below 0 once the match time has run out

  // Recomputes the elapsed and remaining time at this room time.
  void Check(double roomTime, int gameLength);
  // The remaining time cut toward zero, as the HUD shows it.
  int RemainingGameTime() const { return static_cast<int>(remainingTime); }
};

}  // namespace bb
