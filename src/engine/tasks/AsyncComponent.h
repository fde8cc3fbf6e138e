#pragma once
// A component whose per-frame work waits until every AsyncComponent has finished its asynchronous start:
// on waking it joins the loading set, on Start it awaits StartAsync and then leaves it; each frame it runs
// UpdateWhenReady only while the set is empty. A StartAsync that fails keeps its component in the set (and so
// holds every AsyncComponent back), and the failure is reported as an unhandled task error. A component
// destroyed while loading leaves the set.
#include <set>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace engine {

class AsyncComponent : public Component {
 public:
  static void AddLoading(const Component* component);
  static void RemoveLoading(const Component* component);
  static bool ContainsLoading(const Component* component);
  static bool AllLoaded();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  virtual Task<void> StartAsync();
  virtual void UpdateWhenReady() {}

 private:
  Task<void> RunStart();
  static std::set<const Component*>& loadingComponents();
};

}  // namespace engine
