/*
 * Actions from other threads wait in a mutex-guarded vector until the frame thread drains it with
 * RunPending. Post compares the calling thread with the atomic id stored by SetMainThread to
 * choose between running at once and queueing.
 */
#include "engine/core/ExecuteInMainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::mutex queueMutex;
std::vector<std::function<void()>> queue;
// A default id matches no running thread, so before SetMainThread runs, posts from every thread
// are queued.
std::atomic<std::thread::id> mainThread{};

void RunLogged(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    Log::Error("MainThread", "A posted action failed: {}", error.what());
  } catch (...) {
    Log::Error("MainThread", "A posted action failed with an unknown error");
  }
}

}  // namespace

void ExecuteInMainThread::SetMainThread() { mainThread.store(std::this_thread::get_id()); }

bool ExecuteInMainThread::IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }

void ExecuteInMainThread::Post(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    // Runs outside RunLogged, so an exception here reaches the caller of Post.
    action();
    return;
  }
  Enqueue(std::move(action));
}

void ExecuteInMainThread::Enqueue(std::function<void()> action) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(action));
}

int ExecuteInMainThread::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queueMutex);
    // Swapping under the lock lets the actions run without it; an action that enqueues more would
    // otherwise lock the mutex its own thread already holds.
    batch.swap(queue);
  }
  for (const auto& action : batch) RunLogged(action);
  return static_cast<int>(batch.size());
}

int ExecuteInMainThread::PendingCount() {
  std::lock_guard lock(queueMutex);
  return static_cast<int>(queue.size());
}

}  // namespace engine
