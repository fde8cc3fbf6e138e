#pragma once
// The Application owns the frame loop, the World of objects, the task scheduler and (unless told not to)
// the window. One frame, in this order:
//   1. input: SDL events go to the systems (OnEvent); a window close asks to quit (Escape does not: it is
//      the phone's back key); then OnFrameBegin of the systems;
//   2. Start of components not yet started;
//   3. fixed steps: the frame's scaled time is added to an accumulator; for each whole fixed step (0.02 s by
//      default, at most 8 a frame): FixedUpdate of components, OnFixedStep of systems (physics), then the
//      tasks waiting for a physics step;
//   4. OnServerTurn of systems (the embedded room server handles what its in-process clients sent, on the
//      Application's clock), then OnDispatch of systems (the room client: transport, callbacks and remote
//      calls, between frames);
//   5. Start of components created since step 2;
//   6. Update of components;
//   7. tasks: actions posted from other threads (ExecuteInMainThread), then tasks waiting for the next frame,
//      a delay or a condition;
//   8. LateUpdate of components, then OnLateUpdate of systems;
//   9. OnTweens of systems;
//  10. drawing: clear, OnDrawWorld, OnDrawUi, OnGUI of components, OnDrawOverlay (ImGui); the screenshot of
//      the last frame is read here; present. A frame nobody sees (skipUnseenFrames) runs the same hooks with
//      a null renderer instead, so layout done while drawing still happens, and is neither cleared nor
//      presented;
//  11. tasks waiting for the end of the frame; OnFrameEnd of systems;
//  12. deferred destruction, then a pending scene load; finished tasks are freed;
//  13. the frame cap: sleep until the next frame is due (target frame rate, 60 by default).
// A component never gets FixedUpdate or Update before its Start. Each phase is timed (FrameTimings).
//
// Modes: a window (default); headless (no visible window: SDL's dummy video and audio drivers, paced by the
// real clock); fast (a fixed frame time of 1/target frame rate, no sleeping, one VirtualClock for game time,
// real time and anything else that takes the Application's clock). Application::Step runs one frame.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/tasks/TaskScheduler.h"

struct SDL_Renderer;

namespace engine {

class EngineSystem;
class Window;

struct ApplicationConfig {
  std::string title = "Burrow Brawl";
  int width = 1280;
  int height = 720;
  bool headless = false;
  bool fast = false;
  bool createWindow = true;   // false: no SDL at all (logic-only tests)
  long frames = 0;            // stop after this many frames; 0 runs until asked to quit
  std::string screenshotPath; // PNG of the last frame
  // With an invisible window (headless or fast), frames that no screenshot reads are not drawn: the drawing
  // hooks get a null renderer, as in a run without a window. The frame a screenshot saves is drawn in full.
  bool skipUnseenFrames = false;
  int targetFrameRate = 60;
  std::string firstScene;     // loaded at the end of the first frame when set
};

enum class FramePhase { Input, Physics, Dispatch, Updates, Tasks, LateUpdates, Drawing, Present, Waiting, Count };
const char* ToString(FramePhase phase);

// Seconds each phase took in the last frame, measured on the system clock even in fast mode.
struct FrameTimings {
  std::array<double, static_cast<std::size_t>(FramePhase::Count)> seconds{};
  double total = 0;
  double& operator[](FramePhase phase) { return seconds[static_cast<std::size_t>(phase)]; }
  double operator[](FramePhase phase) const { return seconds[static_cast<std::size_t>(phase)]; }
};

class Application {
 public:
  explicit Application(ApplicationConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs frames until Quit is called, the window is closed or the frame limit is reached; returns the exit
  // code (0).
  int Run();
  // Runs exactly one frame; false once the application wants to stop.
  bool Step();
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  static Application& Current();
  static bool HasCurrent();

  const ApplicationConfig& config() const { return config_; }
  Clock& clock() { return *clock_; }
  // The virtual clock of fast mode, else nullptr.
  VirtualClock* virtualClock() { return virtualClock_; }
  Window* window() { return window_.get(); }
  SDL_Renderer* renderer();
  World& world() { return world_; }
  TaskScheduler& scheduler() { return scheduler_; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond);
  void SetKeepScreenOn(bool on);
  bool keepScreenOn() const { return keepScreenOn_; }
  const FrameTimings& lastFrameTimings() const { return timings_; }
  // Frames drawn on the window's renderer so far (skipped frames and runs without a window do not count).
  long framesDrawn() const { return framesDrawn_; }
  // Colour the frame is cleared to before drawing.
  void SetClearColor(unsigned char r, unsigned char g, unsigned char b) { clear_ = {r, g, b}; }

 private:
  void PumpEvents();
  void RunFixedSteps(float scaledDelta);
  // Runs the drawing hooks; true when they drew on the renderer (the frame is to be presented).
  bool Draw(bool lastFrame);
  template <typename Hook>
  void ForSystems(Hook hook);

  ApplicationConfig config_;
  std::unique_ptr<VirtualClock> ownedVirtualClock_;
  VirtualClock* virtualClock_ = nullptr;
  Clock* clock_ = nullptr;
  World world_;
  TaskScheduler scheduler_;
  std::unique_ptr<Window> window_;
  std::vector<EngineSystem*> systems_;
  FrameTimings timings_;
  std::array<unsigned char, 3> clear_{24, 20, 32};
  double lastFrameTime_ = 0;
  double fixedAccumulator_ = 0;
  double nextFrameDue_ = 0;
  int targetFrameRate_ = 60;
  double fastBase_ = 0;
  int fastRate_ = 0;
  long fastFramesSinceRateChange_ = 0;
  long framesDrawn_ = 0;
  bool quitRequested_ = false;
  bool keepScreenOn_ = false;
  bool firstFrame_ = true;
};

}  // namespace engine
