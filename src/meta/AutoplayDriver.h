#pragma once
// The match side of an unattended run (--autoplay): once the local player's finishing rank is decided, it
// leaves the match after a short rest, as a player pressing the leave button would, so that the menu gets
// the results and plays again. The tutorial match is left to its script. One for the whole run, kept across scene loads; the menu controller makes it
// when autoplay is on. Frame thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bb {

class GameManager;

class AutoplayDriver : public engine::Component {
 public:
  static constexpr float RestSeconds = 2.0f;

  static AutoplayDriver& EnsureExists();

  void Awake() override;
  void Update() override;

 private:
  // The match already left, so that it is left once. Held weakly: the next match's controller may be
  // allocated where this one was, and must not pass for it.
  engine::Ref<GameManager> match_;
  float rest_ = 0;
};

}  // namespace bb
