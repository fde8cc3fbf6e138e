#include "engine/ui/UiScrollRectExtensions.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Vec2 LocalOf(const Transform& node) {
  if (auto* rect = node.gameObject().GetComponent<RectTransform>()) return rect->localPosition();
  return node.localPosition.xy();
}

}  // namespace

Vec2 UiScrollRectExtensions::LocalPositionWithinAncestor(const Transform& ancestor, const Transform& target) {
  Vec2 sum;
  for (const Transform* node = &target; node && node != &ancestor; node = node->parent()) sum += LocalOf(*node);
  return sum;
}

void UiScrollRectExtensions::EnsureScrollVisibleHorizontal(ScrollRect& scrollRect, RectTransform& target,
                                                           float margin) {
  UiSystem::RefreshAll();
  RectTransform* content = scrollRect.content.get();
  RectTransform* viewport = scrollRect.viewRect();
  if (!content || !viewport) return;
  float x = LocalPositionWithinAncestor(content->transform(), target.transform()).x;
  float w = target.size().x;
  Vec2 p = content->anchoredPosition;
  float c = std::min(p.x, -w / 2 - x - margin);
  // The target's left edge sits at c + x - w / 2 in the viewport. The vertical rule's second check
  // (w / 2 - x > c + v) mirrored onto x would only fire once the target is a whole viewport out of sight
  // and would then leave it there; when the content is scrolled past the target, its left edge comes
  // back to the viewport's left edge instead.
  if (c + x - w / 2 < 0) c = w / 2 - x;
  content->anchoredPosition = {c, p.y};
}

void UiScrollRectExtensions::EnsureScrollVisibleVertical(ScrollRect& scrollRect, RectTransform& target, float margin) {
  UiSystem::RefreshAll();
  RectTransform* content = scrollRect.content.get();
  RectTransform* viewport = scrollRect.viewRect();
  if (!content || !viewport) return;
  float y = LocalPositionWithinAncestor(content->transform(), target.transform()).y;
  float h = target.size().y;
  Vec2 p = content->anchoredPosition;
  float v = viewport->size().y;
  // Items hang below the content's top (negative y): this tops the target at most `margin` below the
  // viewport's top, and lifts it to the bottom edge when it lies below the viewport.
  float c = std::min(p.y, -h / 2 - y - margin);
  if (h / 2 - y > c + v) c = h / 2 - y - v;
  content->anchoredPosition = {p.x, c};
}

}  // namespace engine
