/*
 * Serves frame timing to the rest of the program from one shared State, which the getters read and
 * the two setters clamp.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::Mutable() {
  // Built on the first call, so timing can be read from any start-up order.
  static State state;
  return state;
}

float Time::deltaTime() {
  const State& s = Mutable();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return Mutable().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Mutable().fixedDeltaTime; }
float Time::time() { return static_cast<float>(Mutable().time); }
double Time::timeAsDouble() { return Mutable().time; }
float Time::unscaledTime() { return static_cast<float>(Mutable().unscaledTime); }
double Time::realtimeSinceStartup() { return Mutable().realtimeSinceStartup; }
long Time::frameCount() { return Mutable().frameCount; }
float Time::timeScale() { return Mutable().timeScale; }
// A negative scale is stored as 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { Mutable().timeScale = std::max(0.0f, scale); }
// A step of 0 becomes 0.001.
void Time::SetFixedDeltaTime(float seconds) { Mutable().fixedDeltaTime = std::max(0.001f, seconds); }
float Time::fixedInterpolation() { return Mutable().fixedInterpolation; }

}  // namespace engine
