#pragma once
// Advances the tweens once a frame, after LateUpdate, with the frame's game and unscaled time.
#include "engine/core/EngineSystem.h"

namespace engine {

class TweenSystem final : public EngineSystem {
 public:
  void OnTweens() override;
};

}  // namespace engine
