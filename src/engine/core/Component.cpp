/*
 * Keeps a component's enable hooks paired and owns its running tasks. SetEnabled compares the
 * wanted state with enableCalled_, so OnEnable and OnDisable alternate.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive, unawoken or destroyed component only the flag changes; no hook runs.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroyed_) return;
  if (value && !enableCalled_) {
    if (!started_) World::Current().NoteStartPending();
    // Set before the hook, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    enableCalled_ = true;
    OnEnable();
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

TaskHandle Component::StartTask(Task<void> task) {
  assert(gameObject_ && "a task needs a component that belongs to an object");
  if (destroyed_ || !task.Valid()) return TaskHandle();
  auto root = TaskScheduler::Current().Start(this, std::move(task));
  TaskHandle handle(root);
  // A task that finished during Start is not kept; the others stay here until ReleaseTask.
  if (!root->Done()) tasks_.push_back(std::move(root));
  return handle;
}

void Component::StopAllTasks() {
  for (auto& root : tasks_) root->Stop();
}

void Component::ReleaseTask(TaskRoot* root) {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [root](const auto& r) { return r.get() == root; }),
               tasks_.end());
}

}  // namespace engine
