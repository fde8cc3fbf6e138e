#pragma once
// Hands work from other threads to the frame thread. The frame loop calls RunPending once a frame; worker
// threads (web transfers, process waiters, SDK callbacks) call Post or Send.
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class ExecuteInMainThread {
 public:
  // Records the calling thread as the frame thread. The Application calls it once at start.
  static void SetMainThread();
  // True on the thread that last called SetMainThread.
  static bool IsMainThread();

  // On the frame thread: runs `action` before returning. Elsewhere: queues it for the next RunPending and
  // returns at once. An exception escaping a queued action is logged and does not stop the others.
  static void Post(std::function<void()> action);

  // On the frame thread: runs `function` at once. Elsewhere: queues it, blocks until the frame loop has run
  // it, and returns its value or rethrows its exception. Never call it from a thread the frame loop is
  // waiting for: the two would wait on each other.
  template <class F>
  static auto Send(F function) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    if (IsMainThread()) return function();
    auto done = std::make_shared<std::promise<Result>>();
    std::future<Result> result = done->get_future();
    Enqueue([done, function = std::move(function)]() mutable {
      try {
        if constexpr (std::is_void_v<Result>) {
          function();
          done->set_value();
        } else {
          done->set_value(function());
        }
      } catch (...) {
        done->set_exception(std::current_exception());
      }
    });
    return result.get();
  }

  // Runs the actions queued before this call, in the order they were queued, and returns how many ran.
  // Actions queued while they run (one that posts again) wait for the next call. Frame thread only.
  static int RunPending();

  // Number of queued actions not yet run.
  static int PendingCount();

 private:
  static void Enqueue(std::function<void()> action);
};

}  // namespace engine
