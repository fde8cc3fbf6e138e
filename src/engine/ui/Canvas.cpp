/*
 * Maps between screen pixels and canvas units and keeps the list of enabled canvases. One scale
 * factor, computed from the current screen size at each call, serves both the root rectangle and
 * the point conversions. The root rectangle itself changes only in Refresh, so it must be called
 * again after the screen size changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

std::vector<Canvas*>& All() {
  static std::vector<Canvas*> all;
  return all;
}

}  // namespace

float Canvas::ScaleFactorFor(Vec2 reference, float match, int screenWidth, int screenHeight) {
  if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // Blending logarithms makes opposite ratios cancel: at match 0.5, double width with half height
  // gives 1, and double width with equal height gives about 1.41.
  float logWidth = std::log2(static_cast<float>(screenWidth) / reference.x);
  float logHeight = std::log2(static_cast<float>(screenHeight) / reference.y);
  float m = std::clamp(match, 0.0f, 1.0f);
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * m);
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(referenceResolution, matchWidthOrHeight, Screen::width(), Screen::height());
}

void Canvas::Refresh() {
  RectTransform* root = GetComponent<RectTransform>();
  if (!root) root = &gameObject().AddComponent<RectTransform>();
  float scale = scaleFactor();
  // Pivot in the middle, so that a child's local position (0, 0) is the screen's centre; the root's own
  // position puts canvas coordinates' origin at the bottom left.
  Vec2 size{static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
  root->anchorMin = root->anchorMax = {0, 0};
  root->pivot = {0.5f, 0.5f};
  root->anchoredPosition = size / 2;
  root->sizeDelta = size;
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
  float scale = scaleFactor();
  // Canvas y points up and screen y down, hence the flip: at scale 2 and height 1080, (100, 40)
  // becomes (200, 1000).
  return {canvas.x * scale, static_cast<float>(Screen::height()) - canvas.y * scale};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  float scale = scaleFactor();
  return {screen.x / scale, (static_cast<float>(Screen::height()) - screen.y) / scale};
}

// The list holds plain pointers, so OnDisable has to take the canvas out again before it is
// destroyed.
void Canvas::OnEnable() {
  All().push_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Canvas*> Canvas::Sorted() {
  std::vector<Canvas*> sorted;
  for (Canvas* canvas : All())
    if (canvas->isActiveAndEnabled()) sorted.push_back(canvas);
  // Stable, so canvases with equal sortingOrder stay in the order they were enabled.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return sorted;
}

}  // namespace engine
