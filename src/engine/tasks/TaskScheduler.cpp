/*
 * Parks suspended tasks in three lists and resumes each list when the frame loop calls the
 * matching Run function. A Run function swaps its list out before resuming, so a task that waits
 * again meanwhile lands in the emptied member and does not disturb the list being walked. Finished
 * roots take a separate path: QueueRelease holds them weakly until ReleaseFinished asks their
 * owners to drop them.
 */
#include "engine/tasks/TaskScheduler.h"

#include <cassert>

#include "engine/core/Component.h"

namespace engine {
namespace {
TaskScheduler* current = nullptr;
}

TaskScheduler& TaskScheduler::Current() {
  assert(current && "no Application is running: tasks need its scheduler");
  return *current;
}

// The pointer is not owned, so it must be replaced or set to null before the scheduler it names is
// destroyed.
void TaskScheduler::SetCurrent(TaskScheduler* scheduler) { current = scheduler; }

void TaskScheduler::AddFrameEntry(FrameEntry entry) { frameWaits_.push_back(std::move(entry)); }

void TaskScheduler::WaitFrame(Resumption resumption) {
  AddFrameEntry({std::move(resumption), FrameWait::NextFrame, currentFrame_, 0, {}});
}

void TaskScheduler::WaitGameTime(Resumption resumption, double wakeTime) {
  AddFrameEntry({std::move(resumption), FrameWait::GameTime, currentFrame_, wakeTime, {}});
}

void TaskScheduler::WaitRealTime(Resumption resumption, double wakeTime) {
  AddFrameEntry({std::move(resumption), FrameWait::RealTime, currentFrame_, wakeTime, {}});
}

void TaskScheduler::WaitCondition(Resumption resumption, std::function<bool()> ready) {
  AddFrameEntry({std::move(resumption), FrameWait::Condition, currentFrame_, 0, std::move(ready)});
}

void TaskScheduler::WaitPhysicsStep(Resumption resumption) { physicsWaits_.push_back(std::move(resumption)); }

void TaskScheduler::WaitEndOfFrame(Resumption resumption) { endOfFrameWaits_.push_back(std::move(resumption)); }

std::shared_ptr<TaskRoot> TaskScheduler::Start(Component* owner, Task<void> task) {
  auto root = std::make_shared<TaskRoot>(owner, std::move(task));
  root->Begin();
  return root;
}

void TaskScheduler::RunFramePhase(long frame, double gameTime, double realTime) {
  currentFrame_ = frame;
  std::vector<FrameEntry> waiting;
  waiting.swap(frameWaits_);
  std::vector<FrameEntry> still;
  for (FrameEntry& entry : waiting) {
    // Waits of dead tasks are dropped before `ready` could be called on their behalf.
    if (!entry.resumption.Alive()) continue;
    bool due = false;
    // An entry carries the number given to the latest RunFramePhase. One added after phase 7 began
    // has 7 and passes in phase 8, since 7 < 8; a second call with 7 would keep it waiting without
    // calling its condition.
    if (entry.frameRegistered < frame) {
      switch (entry.kind) {
        case FrameWait::NextFrame: due = true; break;
        case FrameWait::GameTime: due = gameTime >= entry.wakeTime; break;
        case FrameWait::RealTime: due = realTime >= entry.wakeTime; break;
        case FrameWait::Condition: due = entry.ready(); break;
      }
    }
    if (due) {
      entry.resumption.Resume();
    } else {
      still.push_back(std::move(entry));
    }
  }
  // Entries registered while resuming were appended to frameWaits_; keep the older ones first.
  still.insert(still.end(), std::make_move_iterator(frameWaits_.begin()), std::make_move_iterator(frameWaits_.end()));
  frameWaits_.swap(still);
}

void TaskScheduler::RunPhysicsStep() {
  std::vector<Resumption> waiting;
  waiting.swap(physicsWaits_);
  for (const Resumption& resumption : waiting) resumption.Resume();
}

void TaskScheduler::RunEndOfFrame() {
  std::vector<Resumption> waiting;
  waiting.swap(endOfFrameWaits_);
  for (const Resumption& resumption : waiting) resumption.Resume();
}

void TaskScheduler::QueueRelease(std::weak_ptr<TaskRoot> root) { toRelease_.push_back(std::move(root)); }

void TaskScheduler::ReleaseFinished() {
  std::vector<std::weak_ptr<TaskRoot>> releasing;
  releasing.swap(toRelease_);
  for (const auto& weak : releasing) {
    // A root may have gone since it was queued, and is then skipped. The locked pointer keeps it
    // alive until ReleaseTask has returned.
    if (auto root = weak.lock()) {
      if (Component* owner = root->Owner()) owner->ReleaseTask(root.get());
    }
  }
}

std::size_t TaskScheduler::WaitingCount() const {
  return frameWaits_.size() + physicsWaits_.size() + endOfFrameWaits_.size();
}

}  // namespace engine
