#pragma once
// Scrolling a scroll area so that one of its items is in view, and the position of a node inside one of its
// ancestors.
#include "engine/core/Vec.h"

namespace engine {

class ScrollRect;
class RectTransform;
class Transform;

class UiScrollRectExtensions {
 public:
  // Brings every layout up to date, then moves the content horizontally so that `target` (an item inside
  // the content) is within the viewport, with `margin` in the content's units.
  static void EnsureScrollVisibleHorizontal(ScrollRect& scrollRect, RectTransform& target, float margin);
  static void EnsureScrollVisibleVertical(ScrollRect& scrollRect, RectTransform& target, float margin);
  // The sum of the local positions of `target` and of each of its parents below `ancestor` (walking up until
  // the ancestor or the top).
  static Vec2 LocalPositionWithinAncestor(const Transform& ancestor, const Transform& target);
};

}  // namespace engine
