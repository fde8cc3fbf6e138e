/*
 * Real time in seconds since the clock object was built, taken from the steady clock so that
 * changes to the system date cannot disturb it.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace engine {

double SystemClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SystemClock::SleepUntil(double seconds) {
  double remaining = seconds - Now();
  if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

SystemClock& SystemClock::Shared() {
  static SystemClock clock;
  return clock;
}

}  // namespace engine
