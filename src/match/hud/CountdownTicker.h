#pragma once
// The pre-match countdown as the HUD shows it: starting from the preparation time, each whole number is
// shown once when the countdown (seconds left, from the room's shared time) passes it, then the fight text at
// 0. With a 3-second preparation the player sees 3, 2, 1 and the fight text. Plain state; the HUD calls
// Advance every frame.
#include <vector>

namespace bb {

class CountdownTicker {
 public:
  explicit CountdownTicker(int preparationTime = 3) : curCountdown(preparationTime) {}

  // The next number to show; only decreases, and is -1 once the fight text has been shown.
  int curCountdown;

  // The numbers reached this frame, in order (0 is the fight text). Nothing before the countdown has started.
  // A client that comes in late gets every number it missed at once, so the fight text still shows.
  std::vector<int> Advance(bool countdownStarted, float countdown);
  bool Finished() const { return curCountdown < 0; }
};

}  // namespace bb
