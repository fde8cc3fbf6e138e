#pragma once
// The top of a UI tree. Its node's rectangle is the screen in canvas units: the 1920 x 1080 reference
// resolution scaled to the window by matching width and height in the proportion `matchWidthOrHeight`
// (0 width, 1 height, 0.5 both alike, on a logarithmic scale). Canvases draw after the world in order of
// sortingOrder.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Cloneable<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Canvas pixels per canvas unit for a screen of this size.
  static float ScaleFactorFor(Vec2 reference, float match, int screenWidth, int screenHeight);
  float scaleFactor() const;
  // Sizes the root rectangle to the current screen.
  void Refresh();

  // Screen pixels (y down) of a canvas point, and back.
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  // Enabled canvases of active objects, in drawing order.
  static std::vector<Canvas*> Sorted();
};

// Multiplies the opacity of its node and everything below; can make the subtree non-interactable or let
// pointers pass through.
class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing (and pointer hits) of its children to its rectangle: scroll viewports.
class RectMask : public Cloneable<RectMask> {};

}  // namespace engine
