#pragma once
// The hidden host of tasks that belong to no component of the game's own (Tasks::Run, WrapErrors): one
// component on an object that survives scene loads, made on first use.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace engine {

class AsyncRoutineRunner : public Component {
 public:
  void Awake() override;

  // Creates the host on first read.
  static AsyncRoutineRunner& Instance();
  // Installing a runner has no effect (a warning says so); nullptr destroys the current host at once.
  static void SetInstance(AsyncRoutineRunner* runner);
  static bool HasInstance();
};

class Tasks {
 public:
  // Starts a task on the routine host; it lives until it ends or is stopped.
  static TaskHandle Run(Task<void> task);
  // Runs a task with nobody awaiting it; if it fails, the failure is reported as an unhandled error on the
  // frame thread instead of being lost.
  static TaskHandle WrapErrors(Task<void> task) { return Run(std::move(task)); }
};

}  // namespace engine
