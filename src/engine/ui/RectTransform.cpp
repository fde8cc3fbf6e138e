/*
 * Computes UI rectangles and coordinate conversions from anchors, pivot, offset and size delta.
 * Nothing is cached: each query climbs the parent chain, so a changed ancestor shows in the next
 * call. rect() gives the size, localPosition() the offset from the parent's pivot, and the canvas
 * conversions recurse through these and the scales.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"

namespace engine {

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {};
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Solves rect() backwards for sizeDelta, so the anchors must be set first. With a parent 400 wide
// and anchors 0 to 1, asking for 300 stores -100.
void RectTransform::SetSize(Vec2 value) {
  RectTransform* parent = parentRect();
  Vec2 parentSize = parent ? parent->size() : Vec2{};
  sizeDelta = {value.x - parentSize.x * (anchorMax.x - anchorMin.x), value.y - parentSize.y * (anchorMax.y - anchorMin.y)};
}

// The origin is the pivot: a width of 100 with pivot 0.5 spans -50 to 50.
UiRect RectTransform::rect() const {
  RectTransform* parent = parentRect();
  Vec2 parentSize = parent ? parent->size() : Vec2{};
  float width = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float height = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * width, -pivot.y * height, width, height};
}

Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  Vec2 anchor{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

Vec2 RectTransform::localPosition() const {
  RectTransform* parent = parentRect();
  if (!parent) return anchoredPosition;
  return AnchorReference(parent->rect()) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 local) {
  RectTransform* parent = parentRect();
  anchoredPosition = parent ? local - AnchorReference(parent->rect()) : local;
}

// Scale comes before the offset, because localPosition() is already in the parent's units.
Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  Vec3 scale = transform().localScale;
  Vec2 p{local.x * scale.x, local.y * scale.y};
  p += localPosition();
  RectTransform* parent = parentRect();
  return parent ? parent->LocalToCanvas(p) : p;
}

// Undoes LocalToCanvas from the top of the chain down; an axis scaled to zero cannot be inverted
// and gives 0.
Vec2 RectTransform::CanvasToLocal(Vec2 canvas) const {
  RectTransform* parent = parentRect();
  Vec2 p = parent ? parent->CanvasToLocal(canvas) : canvas;
  p -= localPosition();
  Vec3 scale = transform().localScale;
  return {scale.x != 0 ? p.x / scale.x : 0.0f, scale.y != 0 ? p.y / scale.y : 0.0f};
}

Vec2 RectTransform::canvasScale() const {
  Vec3 scale = transform().localScale;
  Vec2 result{scale.x, scale.y};
  if (RectTransform* parent = parentRect()) {
    Vec2 above = parent->canvasScale();
    result = {result.x * above.x, result.y * above.y};
  }
  return result;
}

UiRect RectTransform::canvasRect() const {
  UiRect local = rect();
  Vec2 a = LocalToCanvas(local.min());
  Vec2 b = LocalToCanvas(local.max());
  // A negative scale swaps the corners, so they are sorted to keep width and height non-negative.
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
