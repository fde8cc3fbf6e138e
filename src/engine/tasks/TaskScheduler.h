#pragma once
// Where suspended tasks wait, and the points of the frame at which the frame loop resumes them:
// - frame waits (next frame, game-time and real-time delays, conditions) resume in the task phase after
//   Update, never in the frame they were registered in, in registration order;
// - physics waits resume after the next fixed step;
// - end-of-frame waits resume after the frame has been presented.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

class TaskScheduler {
 public:
  enum class FrameWait { NextFrame, GameTime, RealTime, Condition };

  void WaitFrame(Resumption resumption);
  void WaitGameTime(Resumption resumption, double wakeTime);
  void WaitRealTime(Resumption resumption, double wakeTime);
  // Resumes once `ready` returns true (checked once a frame in the task phase).
  void WaitCondition(Resumption resumption, std::function<bool()> ready);
  void WaitPhysicsStep(Resumption resumption);
  void WaitEndOfFrame(Resumption resumption);

  // Starts a task owned by `owner`: it runs at once up to its first suspension.
  std::shared_ptr<TaskRoot> Start(Component* owner, Task<void> task);

  // The frame loop's calls.
  void RunFramePhase(long frame, double gameTime, double realTime);
  void RunPhysicsStep();
  void RunEndOfFrame();
  // Frees the frames of tasks that finished or were stopped; at the end of the frame, when none runs.
  void ReleaseFinished();
  void QueueRelease(std::weak_ptr<TaskRoot> root);

  std::size_t WaitingCount() const;

  // The scheduler of the running Application (one per process at a time).
  static TaskScheduler& Current();
  static void SetCurrent(TaskScheduler* scheduler);

 private:
  struct FrameEntry {
    Resumption resumption;
    FrameWait kind;
    long frameRegistered;
    double wakeTime;
    std::function<bool()> ready;
  };
  void AddFrameEntry(FrameEntry entry);

  std::vector<FrameEntry> frameWaits_;
  std::vector<Resumption> physicsWaits_;
  std::vector<Resumption> endOfFrameWaits_;
  std::vector<std::weak_ptr<TaskRoot>> toRelease_;
  long currentFrame_ = 0;
};

}  // namespace engine
