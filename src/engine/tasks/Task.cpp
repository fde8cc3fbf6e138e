/*
 * Drives started tasks: Begin and Resumption::Resume run the coroutine to its next suspension,
 * then AfterResume checks whether the outermost task has ended. Finished and stopped roots are
 * queued on the scheduler for release.
 */
#include "engine/tasks/Task.h"

#include "engine/log/Log.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {
namespace {

UnhandledTaskErrorHandler& ErrorHandler() {
  static UnhandledTaskErrorHandler handler;
  return handler;
}

}  // namespace

void SetUnhandledTaskErrorHandler(UnhandledTaskErrorHandler handler) { ErrorHandler() = std::move(handler); }

void ReportUnhandledTaskError(std::exception_ptr error) {
  if (ErrorHandler()) {
    ErrorHandler()(error);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Task", "Unhandled error in a task: {}", e.what());
  } catch (...) {
    Log::Error("Task", "Unhandled error in a task of an unknown kind");
  }
}

void TaskRoot::Begin() {
  auto handle = task_.handle();
  // Set before the first resume because awaiters and awaited tasks take their root from this
  // promise.
  handle.promise().root = this;
  handle.resume();
  AfterResume();
}

void TaskRoot::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // Queued rather than freed here, since a task may stop itself while its frame is running.
  if (TaskScheduler* scheduler = &TaskScheduler::Current()) scheduler->QueueRelease(weak_from_this());
}

void TaskRoot::AfterResume() {
  if (!task_.IsDone() || reported_) return;
  reported_ = true;
  if (auto error = task_.handle().promise().exception) ReportUnhandledTaskError(error);
  TaskScheduler::Current().QueueRelease(weak_from_this());
}

void TaskHandle::Stop() {
  if (auto root = root_.lock()) root->Stop();
}

bool TaskHandle::IsRunning() const {
  auto root = root_.lock();
  return root && root->Alive();
}

// A freed root counts as done; a task stopped midway is neither running nor done until then.
bool TaskHandle::IsDone() const {
  auto root = root_.lock();
  return !root || root->Done();
}

bool Resumption::Resume() const {
  // The lock keeps the root alive through the resume and AfterResume.
  auto locked = root.lock();
  if (!locked || !locked->Alive()) return false;
  handle.resume();
  locked->AfterResume();
  return true;
}

}  // namespace engine
