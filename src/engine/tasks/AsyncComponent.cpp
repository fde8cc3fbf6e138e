/*
 * Gates per-frame work on one set of loading components shared by the whole process. Awake adds a
 * component, and RunStart takes it out once StartAsync has completed.
 */
#include "engine/tasks/AsyncComponent.h"

namespace engine {

std::set<const Component*>& AsyncComponent::loadingComponents() {
  static std::set<const Component*> loading;
  return loading;
}

void AsyncComponent::AddLoading(const Component* component) { loadingComponents().insert(component); }
void AsyncComponent::RemoveLoading(const Component* component) { loadingComponents().erase(component); }
bool AsyncComponent::ContainsLoading(const Component* component) { return loadingComponents().count(component) != 0; }
bool AsyncComponent::AllLoaded() { return loadingComponents().empty(); }

void AsyncComponent::Awake() { AddLoading(this); }

void AsyncComponent::Start() { StartTask(RunStart()); }

Task<void> AsyncComponent::RunStart() {
  co_await StartAsync();
  RemoveLoading(this);
}

Task<void> AsyncComponent::StartAsync() { co_return; }

void AsyncComponent::Update() {
  if (AllLoaded()) UpdateWhenReady();
}

// The set holds raw pointers, so an entry left behind would keep AllLoaded false for good.
void AsyncComponent::OnDestroy() { RemoveLoading(this); }

}  // namespace engine
