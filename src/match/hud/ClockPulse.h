#pragma once
// The match clock's last seconds: from `tickWhenRemainingTimeIs` seconds before the end, each whole second
// turns the clock text red and doubles its size, and the size then shrinks back to 1 at 5 per second.
namespace bb {

class ClockPulse {
 public:
  explicit ClockPulse(int tickWhenRemainingTimeIs = 10) : curRemainingTimeTick(tickWhenRemainingTimeIs) {}

  // The next second that pulses; only decreases.
  int curRemainingTimeTick;
  float scale = 1;
  bool red = false;

  // One frame: `timeLeft` is the map's game length minus the elapsed match time (negative once the zone
  // closes), `hasStartTime` whether the match clock has started. True when a pulse started this frame.
  bool Advance(double timeLeft, bool hasStartTime, float deltaTime);
};

}  // namespace bb
