#pragma once
// Frame time, as the frame loop sets it. Game time is scaled by timeScale; "unscaled" and "realtime" are not.
// Inside FixedUpdate, deltaTime() is the fixed step.
namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double realtimeSinceStartup();
  static long frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);
  // How far the frame is between the last two fixed steps, 0 to 1: for drawing bodies interpolated.
  static float fixedInterpolation();

  // The frame loop's state; only the Application writes it.
  struct State {
    double time = 0, unscaledTime = 0, realtimeSinceStartup = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    float fixedInterpolation = 0;
    long frameCount = 0;
    bool inFixedStep = false;
  };
  static State& Mutable();
};

}  // namespace engine
