#pragma once
// A character's grenade load: ready at once after spawning, then again only when more than the load time
// (5 seconds unless set) has passed since the last throw. The control view shows the load while it refills:
// the progress image is shown while the timer is below the load time and filled to the part still to wait.
#include <limits>

namespace bb {

class GrenadeCooldown {
 public:
  float loadTime = 5;  // seconds

  // Frame time passes.
  void Step(float seconds) { timer_ += seconds; }
  bool Ready() const { return timer_ > loadTime; }
  // Takes the grenade when ready (the timer restarts); false, and nothing changes, while still loading.
  bool TryThrow() {
    if (!Ready()) return false;
    timer_ = 0;
    return true;
  }
  // Whether the progress image shows, and its fill: (load time - timer) / load time.
  bool ShowProgress() const { return timer_ < loadTime; }
  float ProgressFill() const { return loadTime > 0 && ShowProgress() ? (loadTime - timer_) / loadTime : 0; }
  // As at spawn: ready at once.
  void Reset() { timer_ = std::numeric_limits<float>::max(); }

 private:
  float timer_ = std::numeric_limits<float>::max();
};

}  // namespace bb
