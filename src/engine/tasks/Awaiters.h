#pragma once
// The wait points of a task. Each resumes on the frame thread (see TaskScheduler.h for when).
#include <coroutine>
#include <functional>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

namespace detail {

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) { TaskScheduler::Current().WaitFrame(Resumption::Of(h)); }
  void await_resume() const noexcept {}
};

struct PhysicsStepAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) { TaskScheduler::Current().WaitPhysicsStep(Resumption::Of(h)); }
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) { TaskScheduler::Current().WaitEndOfFrame(Resumption::Of(h)); }
  void await_resume() const noexcept {}
};

struct DelayAwaiter {
  double wakeTime;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    if (realtime) {
      TaskScheduler::Current().WaitRealTime(Resumption::Of(h), wakeTime);
    } else {
      TaskScheduler::Current().WaitGameTime(Resumption::Of(h), wakeTime);
    }
  }
  void await_resume() const noexcept {}
};

struct ConditionAwaiter {
  std::function<bool()> ready;
  bool await_ready() const { return ready(); }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) { TaskScheduler::Current().WaitCondition(Resumption::Of(h), ready); }
  void await_resume() const noexcept {}
};

}  // namespace detail

class Awaiters {
 public:
  // Resumes in the next frame's task phase.
  static detail::NextFrameAwaiter NextFrame() { return {}; }
  // Resumes after the next fixed physics step.
  static detail::PhysicsStepAwaiter NextPhysicsStep() { return {}; }
  // Resumes after this frame has been drawn and presented.
  static detail::EndOfFrameAwaiter EndOfFrame() { return {}; }
  // Resumes once `seconds` of game time (scaled) have passed; at the earliest in the next frame.
  static detail::DelayAwaiter Seconds(float seconds);
  // Resumes once `seconds` of real time have passed; at the earliest in the next frame.
  static detail::DelayAwaiter SecondsRealtime(float seconds);
  // Completes at once when the condition already holds, else resumes in the first frame in which it does.
  static detail::ConditionAwaiter Until(std::function<bool()> condition) { return {std::move(condition)}; }
  // Completes at once when the condition is already false, else resumes in the first frame in which it is.
  static detail::ConditionAwaiter While(std::function<bool()> condition);
  // Awaits the end of the frame `frames` times in a row; zero or fewer completes at once.
  static Task<void> WaitForFrames(int frames);
};

}  // namespace engine
