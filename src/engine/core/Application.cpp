/*
 * Drives the game one frame at a time. Construction publishes the world and scheduler as the
 * current ones, picks the real or virtual clock and opens the window; destruction undoes this in
 * an order that lets object hooks still use them. Step works out the frame's time first, because
 * the later phases read it, then runs the phases through the world, the scheduler and the
 * registered systems. Run repeats Step until a quit request or the frame limit ends it.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cassert>

#include <SDL.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/ExecuteInMainThread.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

Application* current = nullptr;
// Bounds the catch-up work of a slow frame: with steps of 0.02 s, at most 0.16 s is simulated per
// frame.
constexpr int MaxFixedStepsPerFrame = 8;
// A frame that took longer than this (a breakpoint, a stall) counts as this long, so the game does not jump.
constexpr double MaxFrameDelta = 0.25;

// Charges the time since the previous call to the phase just finished. It adds instead of
// assigning, because Step charges Updates twice in a frame.
class PhaseTimer {
 public:
  explicit PhaseTimer(FrameTimings& timings) : timings_(timings), start_(SystemClock::Shared().Now()) {}
  void Next(FramePhase finished) {
    double now = SystemClock::Shared().Now();
    timings_[finished] += now - start_;
    start_ = now;
  }

 private:
  FrameTimings& timings_;
  double start_;
};

}  // namespace

const char* ToString(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input: return "input";
    case FramePhase::Physics: return "physics";
    case FramePhase::Dispatch: return "dispatch";
    case FramePhase::Updates: return "updates";
    case FramePhase::Tasks: return "tasks";
    case FramePhase::LateUpdates: return "late updates";
    case FramePhase::Drawing: return "drawing";
    case FramePhase::Present: return "present";
    case FramePhase::Waiting: return "waiting";
    case FramePhase::Count: break;
  }
  return "?";
}

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
  assert(!current && "only one Application at a time");
  current = this;
  // The world and scheduler must be current before a scene load is requested at the end of this
  // constructor.
  World::SetCurrent(&world_);
  TaskScheduler::SetCurrent(&scheduler_);
  ExecuteInMainThread::SetMainThread();
  SceneManager::ResetState();
  Time::Mutable() = Time::State{};
  targetFrameRate_ = config_.targetFrameRate > 0 ? config_.targetFrameRate : 60;
  if (config_.fast) {
    ownedVirtualClock_ = std::make_unique<VirtualClock>();
    virtualClock_ = ownedVirtualClock_.get();
    clock_ = virtualClock_;
  } else {
    clock_ = &SystemClock::Shared();
  }
  if (config_.createWindow) {
    // Fast mode makes the window headless too, whatever the headless setting says.
    window_ = std::make_unique<Window>(config_.title, config_.width, config_.height, config_.headless || config_.fast);
  }
  lastFrameTime_ = clock_->Now();
  nextFrameDue_ = lastFrameTime_;
  if (!config_.firstScene.empty()) SceneManager::LoadScene(config_.firstScene);
}

Application::~Application() {
  // Every object gets its OnDisable and OnDestroy before the systems and the window go away.
  world_.DestroySceneObjects();
  // Takes what is left after the scene objects, walking a copy so that the world's own list may
  // change meanwhile.
  for (GameObject* object : std::vector<GameObject*>(world_.Objects())) GameObject::Destroy(*object);
  world_.FlushDestroyed();
  scheduler_.ReleaseFinished();
  ExecuteInMainThread::RunPending();
  window_.reset();
  // Cleared last, since hooks and posted actions run above may still ask for the current
  // scheduler, world or application.
  TaskScheduler::SetCurrent(nullptr);
  World::SetCurrent(nullptr);
  current = nullptr;
}

Application& Application::Current() {
  assert(current && "no Application is running");
  return *current;
}

bool Application::HasCurrent() { return current != nullptr; }

SDL_Renderer* Application::renderer() { return window_ ? window_->renderer() : nullptr; }

void Application::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  // The stable sort keeps systems with equal Order() in the order they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const EngineSystem* a, const EngineSystem* b) { return a->Order() < b->Order(); });
}

void Application::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

template <typename Hook>
void Application::ForSystems(Hook hook) {
  // A copy: a system may add or remove systems from its hook.
  std::vector<EngineSystem*> systems = systems_;
  for (EngineSystem* system : systems) {
    // A system removed by an earlier hook of this pass is skipped, as its pointer may no longer be
    // valid; one added meanwhile waits for the next pass.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) hook(*system);
  }
}

// Zero or a negative rate falls back to 60, so the divisions by the rate in Step stay valid.
void Application::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 60;
}

void Application::SetKeepScreenOn(bool on) {
  // Remembered even without a window, so keepScreenOn() still reports the request.
  keepScreenOn_ = on;
  if (window_) window_->SetKeepScreenOn(on);
}

void Application::PumpEvents() {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    bool closes = event.type == SDL_QUIT ||
                  (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closes) quitRequested_ = true;
    for (EngineSystem* system : std::vector<EngineSystem*>(systems_)) {
      // The first system to return true consumes the event, and systems later in the order do not
      // see it.
      if (system->OnEvent(event)) break;
    }
  }
}

// Time too short for a whole step is carried to the next frame. With steps of 0.02 s, a delta of
// 0.05 runs two steps, keeps 0.01 and sets fixedInterpolation to 0.5.
void Application::RunFixedSteps(float scaledDelta) {
  Time::State& time = Time::Mutable();
  fixedAccumulator_ += scaledDelta;
  int steps = 0;
  // The small tolerance lets a step run when rounding leaves the sum a hair short of a whole one.
  while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime && steps < MaxFixedStepsPerFrame) {
    time.inFixedStep = true;
    world_.RunFixedUpdates();
    ForSystems([](EngineSystem& s) { s.OnFixedStep(); });
    scheduler_.RunPhysicsStep();
    time.inFixedStep = false;
    fixedAccumulator_ -= time.fixedDeltaTime;
    ++steps;
  }
  // At the step limit the backlog is cut to one step at most, so a slow frame does not burden the
  // following ones. A delta of 0.25 runs 8 steps of 0.02, and the remaining 0.09 becomes 0.02.
  if (steps == MaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, time.fixedDeltaTime);
  time.fixedInterpolation = static_cast<float>(std::clamp(fixedAccumulator_ / time.fixedDeltaTime, 0.0, 1.0));
}

bool Application::Draw(bool lastFrame) {
  const bool screenshotDue = lastFrame && window_ && !config_.screenshotPath.empty();
  const bool unseen = config_.skipUnseenFrames && window_ && window_->headless() && !screenshotDue;
  SDL_Renderer* r = unseen ? nullptr : renderer();
  if (r) {
    SDL_SetRenderDrawColor(r, clear_[0], clear_[1], clear_[2], 255);
    SDL_RenderClear(r);
  }
  ForSystems([r](EngineSystem& s) { s.OnDrawWorld(r); });
  ForSystems([r](EngineSystem& s) { s.OnDrawUi(r); });
  world_.RunOnGUI();
  ForSystems([r](EngineSystem& s) { s.OnDrawOverlay(r); });
  // Read before Step presents the frame, because SDL does not guarantee the back buffer's contents
  // after presenting.
  if (screenshotDue) window_->SaveScreenshot(config_.screenshotPath);
  if (r) ++framesDrawn_;
  return r != nullptr;
}

bool Application::Step() {
  FrameTimings timings;
  PhaseTimer timer(timings);
  double frameStart = SystemClock::Shared().Now();
  Time::State& time = Time::Mutable();

  if (virtualClock_ && !firstFrame_) {
    // Whole frames since the last rate change, so that the clock does not drift by summing 1/60 s.
    ++fastFramesSinceRateChange_;
    // A new rate starts a new base at the current virtual time, with this frame as number 1.
    // fastRate_ starts at 0, so the second frame always comes through here. At 60, the 30th frame
    // after the base lands on base + 0.5 s.
    if (fastRate_ != targetFrameRate_) {
      fastBase_ = virtualClock_->Now();
      fastRate_ = targetFrameRate_;
      fastFramesSinceRateChange_ = 1;
    }
    virtualClock_->Set(fastBase_ + static_cast<double>(fastFramesSinceRateChange_) / fastRate_);
  }
  double now = clock_->Now();
  double delta = firstFrame_ ? 0.0 : std::min(MaxFrameDelta, std::max(0.0, now - lastFrameTime_));
  // Fast mode takes the exact frame time instead of the clock difference, which carries rounding,
  // and does not apply MaxFrameDelta.
  if (virtualClock_) delta = firstFrame_ ? 0.0 : 1.0 / targetFrameRate_;
  lastFrameTime_ = now;
  firstFrame_ = false;
  time.frameCount++;
  time.unscaledDeltaTime = static_cast<float>(delta);
  time.deltaTime = static_cast<float>(delta * time.timeScale);
  time.unscaledTime += delta;
  time.time += delta * time.timeScale;
  time.realtimeSinceStartup = now;

  // 1. input
  PumpEvents();
  ForSystems([](EngineSystem& s) { s.OnFrameBegin(); });
  timer.Next(FramePhase::Input);
  // 2-3. starts and fixed steps
  world_.RunStarts();
  RunFixedSteps(time.deltaTime);
  timer.Next(FramePhase::Physics);
  // 4. in-process servers, then dispatch
  ForSystems([](EngineSystem& s) { s.OnServerTurn(); });
  ForSystems([](EngineSystem& s) { s.OnDispatch(); });
  timer.Next(FramePhase::Dispatch);
  // 5-6. starts of components created since, updates
  world_.RunStarts();
  world_.RunUpdates();
  timer.Next(FramePhase::Updates);
  // 7. tasks
  ExecuteInMainThread::RunPending();
  scheduler_.RunFramePhase(time.frameCount, time.time, time.realtimeSinceStartup);
  timer.Next(FramePhase::Tasks);
  // 8-9. late updates and tweens
  world_.RunLateUpdates();
  ForSystems([](EngineSystem& s) { s.OnLateUpdate(); });
  ForSystems([](EngineSystem& s) { s.OnTweens(); });
  timer.Next(FramePhase::LateUpdates);
  // 10. drawing and present
  bool lastFrame = quitRequested_ || (config_.frames > 0 && time.frameCount >= config_.frames);
  const bool drawn = Draw(lastFrame);
  timer.Next(FramePhase::Drawing);
  if (drawn) SDL_RenderPresent(renderer());
  timer.Next(FramePhase::Present);
  // 11-12. end of frame, destruction, scene loads
  scheduler_.RunEndOfFrame();
  ForSystems([](EngineSystem& s) { s.OnFrameEnd(); });
  world_.FlushDestroyed();
  SceneManager::ProcessPendingLoad();
  scheduler_.ReleaseFinished();
  // End-of-frame work, destruction and scene loading are counted under Updates, on top of the
  // updates above.
  timer.Next(FramePhase::Updates);
  // 13. frame cap
  if (!virtualClock_) {
    double period = 1.0 / targetFrameRate_;
    // Due times advance by whole periods, so a small overrun shortens the next sleep. After a long
    // stall the due time is at most one period behind now, which prevents a burst of unslept
    // frames.
    nextFrameDue_ = std::max(nextFrameDue_ + period, clock_->Now() - period);
    clock_->SleepUntil(nextFrameDue_);
  }
  timer.Next(FramePhase::Waiting);
  timings.total = SystemClock::Shared().Now() - frameStart;
  timings_ = timings;

  // The limit is tested after the frame's work: with frames = 3, the third Step runs in full and
  // then returns false.
  if (config_.frames > 0 && time.frameCount >= config_.frames) quitRequested_ = true;
  return !quitRequested_;
}

int Application::Run() {
  Log::Info("Application", "running{}{}", config_.fast ? " fast" : "", config_.headless ? " headless" : "");
  while (Step()) {
  }
  Log::Info("Application", "drew {} of {} frames", framesDrawn_, Time::frameCount());
  return 0;
}

}  // namespace engine
