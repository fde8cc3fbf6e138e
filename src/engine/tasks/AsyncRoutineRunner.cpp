/*
 * Keeps one host component in a static Ref and starts ownerless tasks on it. Instance makes the
 * host on demand, and Tasks::Run hands each task to its StartTask.
 */
#include "engine/tasks/AsyncRoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
Ref<AsyncRoutineRunner>& Host() {
  static Ref<AsyncRoutineRunner> host;
  return host;
}
}  // namespace

void AsyncRoutineRunner::Awake() { GameObject::DontDestroyOnLoad(gameObject()); }

AsyncRoutineRunner& AsyncRoutineRunner::Instance() {
  AsyncRoutineRunner* host = Host().get();
  // A host already marked destroyed is replaced, so a task is not started on a dying component.
  if (!host || host->destroyed()) {
    GameObject& object = GameObject::Create("AsyncRoutineRunner");
    host = &object.AddComponent<AsyncRoutineRunner>();
    Host() = host;
  }
  return *host;
}

bool AsyncRoutineRunner::HasInstance() { return Host().get() != nullptr; }

void AsyncRoutineRunner::SetInstance(AsyncRoutineRunner* runner) {
  if (runner) {
    Log::Warning("Tasks", "installing an AsyncRoutineRunner has no effect: the host is made on first use");
    return;
  }
  if (AsyncRoutineRunner* host = Host().get()) {
    World::Current().DestroyImmediate(host->gameObject());
  }
  Host() = Ref<AsyncRoutineRunner>();
}

TaskHandle Tasks::Run(Task<void> task) { return AsyncRoutineRunner::Instance().StartTask(std::move(task)); }

}  // namespace engine
