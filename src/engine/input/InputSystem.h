#pragma once
// Feeds SDL events into Input and rolls its per-frame state over at the end of each frame.
#include "engine/core/EngineSystem.h"

namespace engine {

class InputSystem final : public EngineSystem {
 public:
  bool OnEvent(const SDL_Event& event) override;
  void OnFrameBegin() override;
  void OnFrameEnd() override;
  int Order() const override { return -100; }
};

}  // namespace engine
