#pragma once
// Draws the world each frame: the main camera's background, then every renderer in sorted order. It also
// keeps Screen's size current and drops text textures that are no longer used.
#include "engine/core/EngineSystem.h"

namespace engine {

class RenderSystem final : public EngineSystem {
 public:
  void OnFrameBegin() override;
  void OnDrawWorld(SDL_Renderer* renderer) override;
  void OnFrameEnd() override;
  int Order() const override { return -50; }
};

}  // namespace engine
