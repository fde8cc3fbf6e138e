#pragma once
// The retained UI in the frame loop: at the start of each frame it sizes the canvases, lays out the trees
// and routes pointer input; when drawing, it lays out again (for changes made during the frame) and draws
// every canvas after the world, clipping below RectMasks.
#include <SDL.h>

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  SDL_FRect screen{};       // pixels, y down
  SDL_Rect clip{};          // valid when clipped
  bool clipped = false;
  float opacity = 1;
  bool raycastable = false;  // a raycast target not switched off by a canvas group
  float canvasScale = 1;     // screen pixels per local unit of the node
};

class UiSystem final : public EngineSystem {
 public:
  void OnFrameBegin() override;
  void OnDrawUi(SDL_Renderer* renderer) override;
  int Order() const override { return -40; }

  // Sizes every canvas and lays out every tree.
  static void RefreshAll();
  // Everything the canvases would draw now, in drawing order.
  static std::vector<UiDrawItem> Collect();
  static void DrawAll(SDL_Renderer* renderer);
};

}  // namespace engine
