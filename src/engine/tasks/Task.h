#pragma once
// Tasks: C++20 coroutines that live with the frame loop.
//
// A Task<T> is lazy: it runs when it is awaited by another task, or when it is started on a component
// (Component::StartTask) or on the routine host (Tasks::Run). A started task belongs to its component and dies
// with it: once the component is destroyed the coroutine is never resumed again and its frame is freed.
// Every resumption happens on the frame thread, at the points the awaiters of Awaiters.h name.
//
// Write tasks as member functions or free functions that take their arguments by value, never as capturing
// lambdas: the captures die with the lambda object while the coroutine still runs.
#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

class Component;
class TaskRoot;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  TaskRoot* root = nullptr;  // the started task this coroutine runs under; set before it first runs
  std::exception_ptr exception;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
      auto next = done.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  auto get_return_object();
  template <typename U>
  void return_value(U&& result) { value.emplace(std::forward<U>(result)); }
  T TakeResult() {
    if (exception) std::rethrow_exception(exception);
    return std::move(*value);
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  auto get_return_object();
  void return_void() {}
  void TakeResult() {
    if (exception) std::rethrow_exception(exception);
  }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool IsDone() const { return handle_ && handle_.done(); }

  struct Awaiter {
    Handle handle;
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
      handle.promise().root = awaiting.promise().root;
      handle.promise().continuation = awaiting;
      return handle;
    }
    T await_resume() {
      if (!handle) throw std::logic_error("awaited an empty task");
      return handle.promise().TakeResult();
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

namespace detail {
template <typename T>
auto TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline auto TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// The state of one started task: owns the outermost coroutine frame (which owns every task it awaits).
class TaskRoot : public std::enable_shared_from_this<TaskRoot> {
 public:
  TaskRoot(Component* owner, Task<void> task) : owner_(owner), task_(std::move(task)) {}
  // Stopped or finished roots are never resumed again.
  bool Alive() const { return !stopped_ && !task_.IsDone(); }
  bool Stopped() const { return stopped_; }
  bool Done() const { return task_.IsDone(); }
  Component* Owner() const { return owner_; }

  // Runs the task up to its first suspension. Only the scheduler calls this.
  void Begin();
  // Marks the task stopped; its frame is freed at the end of the frame, never while it runs.
  void Stop();
  // Called after every resumption: a finished task reports an error it ended with and is released.
  void AfterResume();

 private:
  Component* owner_;
  Task<void> task_;
  bool stopped_ = false;
  bool reported_ = false;
};

// A handle on a started task: stops it, or tells whether it still runs.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<TaskRoot> root) : root_(std::move(root)) {}
  void Stop();
  bool IsRunning() const;
  bool IsDone() const;

 private:
  std::weak_ptr<TaskRoot> root_;
};

// Resumes a suspended coroutine if the task it belongs to is still alive; the primitive every awaiter uses.
struct Resumption {
  std::coroutine_handle<> handle;
  std::weak_ptr<TaskRoot> root;

  template <typename Promise>
  static Resumption Of(std::coroutine_handle<Promise> handle) {
    TaskRoot* root = handle.promise().root;
    assert(root && "a task awaited before it was started on a component or the routine host");
    return Resumption{handle, root->weak_from_this()};
  }
  bool Alive() const {
    auto locked = root.lock();
    return locked && locked->Alive();
  }
  // Resumes on the calling (frame) thread; false when the task was stopped or destroyed meanwhile.
  bool Resume() const;
};

// A result that arrives later (a web transfer, a process exit): the producer calls SetResult or SetException
// on the frame thread, and a task awaiting Task() resumes right there.
template <typename T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<State>()) {}

  void SetResult(T value) {
    if (state_->ready) return;
    state_->value.emplace(std::move(value));
    Complete();
  }
  void SetException(std::exception_ptr error) {
    if (state_->ready) return;
    state_->error = std::move(error);
    Complete();
  }
  bool IsCompleted() const { return state_->ready; }

  Task<T> task() const { return Await(state_); }

 private:
  struct State {
    bool ready = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::optional<Resumption> waiter;
  };
  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->ready; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
      state->waiter = Resumption::Of(handle);
    }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      return std::move(*state->value);
    }
  };
  // The awaiter is a named local: GCC 12 destroys some temporaries inside a co_await expression twice.
  static Task<T> Await(std::shared_ptr<State> state) {
    Awaiter awaiter{std::move(state)};
    T value = co_await awaiter;
    co_return value;
  }
  void Complete() {
    state_->ready = true;
    if (state_->waiter) {
      Resumption waiter = *state_->waiter;
      state_->waiter.reset();
      waiter.Resume();
    }
  }
  std::shared_ptr<State> state_;
};

template <>
class TaskCompletionSource<void> {
 public:
  void SetResult() { inner_.SetResult(true); }
  void SetException(std::exception_ptr error) { inner_.SetException(std::move(error)); }
  bool IsCompleted() const { return inner_.IsCompleted(); }
  Task<void> task() const { return Discard(inner_.task()); }

 private:
  static Task<void> Discard(Task<bool> inner) { co_await std::move(inner); }
  TaskCompletionSource<bool> inner_;
};

// A function that is told about a task that ended with an error nobody awaited. The default logs it as an
// error of module "Task"; tests may install their own.
using UnhandledTaskErrorHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledTaskErrorHandler(UnhandledTaskErrorHandler handler);
void ReportUnhandledTaskError(std::exception_ptr error);

}  // namespace engine
