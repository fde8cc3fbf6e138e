/*
 * Sizes and places child rectangles in a row or column, and fits a node to its content.
 * PreferredSizeOf and PreferredSize call each other, so nested groups are measured from the inside
 * out. Arrange handles one axis per call: it measures the children, shares out spare room on the
 * main axis, then writes anchors, sizes and positions. It writes directly to the children's
 * RectTransforms and keeps no state between calls.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Inactive, destroyed and ignored children take neither room nor spacing. Reversing here affects
// measuring and placing alike.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeSelf() || object.destroyed()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) continue;
    if (auto* element = object.GetComponent<LayoutElement>(); element && element->ignoreLayout) continue;
    children.push_back(rect);
  }
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  return children;
}

// An enabled group on the node decides alone; otherwise the largest wish among its graphics
// counts. A LayoutElement overrides either, axis by axis, and an axis still negative falls back to
// the node's current size.
Vec2 LayoutGroup::PreferredSizeOf(const RectTransform& node) {
  Vec2 size = node.size();
  GameObject& object = node.gameObject();
  Vec2 preferred{-1, -1};
  if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled()) {
    preferred = group->PreferredSize();
  } else {
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      Vec2 p = graphic->PreferredSize();
      preferred = {std::max(preferred.x, p.x), std::max(preferred.y, p.y)};
    }
  }
  if (auto* element = object.GetComponent<LayoutElement>()) {
    if (element->preferredWidth >= 0) preferred.x = element->preferredWidth;
    if (element->preferredHeight >= 0) preferred.y = element->preferredHeight;
  }
  return {preferred.x >= 0 ? preferred.x : size.x, preferred.y >= 0 ? preferred.y : size.y};
}

float LayoutGroup::FlexibleOf(const RectTransform& node, bool verticalAxis) {
  auto* element = node.gameObject().GetComponent<LayoutElement>();
  if (!element) return 0;
  return verticalAxis ? element->flexibleHeight : element->flexibleWidth;
}

// Adds up sizes along the main axis and takes the largest across it. In a column, three children
// 40 high with spacing 10 and padding 5 above and below need 120 + 20 + 10 = 150.
Vec2 LayoutGroup::PreferredSize() const {
  auto children = LayoutChildren();
  float along = 0;
  float across = 0;
  for (RectTransform* child : children) {
    Vec2 p = PreferredSizeOf(*child);
    Vec2 current = child->size();
    // A child whose size the group does not control keeps its current size, so that is what must
    // be counted.
    if (!childControlWidth) p.x = current.x;
    if (!childControlHeight) p.y = current.y;
    Vec3 scale = child->transform().localScale;
    float main = vertical() ? p.y * scale.y : p.x * scale.x;
    float cross = vertical() ? p.x * scale.x : p.y * scale.y;
    along += main;
    across = std::max(across, cross);
  }
  if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
  float padMain = vertical() ? padding.top + padding.bottom : padding.left + padding.right;
  float padCross = vertical() ? padding.left + padding.right : padding.top + padding.bottom;
  return vertical() ? Vec2{across + padCross, along + padMain} : Vec2{along + padMain, across + padCross};
}

void LayoutGroup::SetLayoutHorizontal() { Arrange(0); }
void LayoutGroup::SetLayoutVertical() { Arrange(1); }

// Lays the children out on one axis (0 = x, 1 = y). Children are anchored at the parent's top left and
// positioned by their top-left corner, so that a later change of the group's size keeps rows in place.
void LayoutGroup::Arrange(int axis) {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  auto children = LayoutChildren();
  Vec2 mySize = self->size();
  // True for y in a vertical group and for x in a horizontal one.
  bool isMain = (axis == 1) == vertical();
  float available = axis == 0 ? mySize.x - padding.left - padding.right : mySize.y - padding.top - padding.bottom;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  int column = static_cast<int>(childAlignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(childAlignment) / 3;     // 0 upper, 1 middle, 2 lower
  // Turns the alignment into the share of free space placed before the children: 0, 0.5 or 1.
  // Value 5 gives column 2 and row 1, so x uses 1 and y uses 0.5. This relies on the enum running
  // row by row, three to a row.
  float alignFraction = axis == 0 ? static_cast<float>(column) / 2.0f : static_cast<float>(row) / 2.0f;

  std::vector<float> sizes;
  float total = 0;
  float flexibleTotal = 0;
  for (RectTransform* child : children) {
    Vec2 preferred = PreferredSizeOf(*child);
    float size = control ? (axis == 0 ? preferred.x : preferred.y) : (axis == 0 ? child->size().x : child->size().y);
    sizes.push_back(size);
    total += size;
    float flexible = FlexibleOf(*child, axis == 1);
    // Force-expand gives each child a weight of at least 1, so those without a LayoutElement grow
    // too.
    flexibleTotal += expand ? std::max(1.0f, flexible) : flexible;
  }
  float spacingTotal = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;

  if (isMain && control && flexibleTotal > 0) {
    // With 310 available, two children of 50 and spacing 10, 200 is left over; weights 1 and 3
    // turn the sizes into 100 and 200. When nothing is left over, the children keep their sizes
    // and may overflow.
    float extra = available - total - spacingTotal;
    if (extra > 0) {
      for (std::size_t i = 0; i < children.size(); ++i) {
        float flexible = FlexibleOf(*children[i], axis == 1);
        float weight = expand ? std::max(1.0f, flexible) : flexible;
        sizes[i] += extra * weight / flexibleTotal;
      }
      total = available - spacingTotal;
    }
  }

  float cursor = 0;
  if (isMain) {
    float used = total + spacingTotal;
    // Once spare room has been shared out this is 0 and alignment has no effect on the main axis.
    cursor = (available - used) * alignFraction;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    Vec3 scale = child->transform().localScale;
    float s = axis == 0 ? scale.x : scale.y;
    float size = sizes[i];
    // Across the main axis, force-expand stretches a controlled child to the full available size;
    // flexible weights play no part there.
    if (!isMain && control && expand) size = available;
    float offset = isMain ? cursor : (available - size * s) * alignFraction;
    // Anchor to the top left on this axis.
    if (axis == 0) {
      child->anchorMin.x = child->anchorMax.x = 0;
      if (control) child->sizeDelta.x = size;
      // The position is that of the pivot, so the pivot's distance from the left edge is added:
      // padding 10, width 80 and pivot 0.5 give 50 at scale 1. The size is read after sizeDelta is
      // written, so it is the new one.
      child->anchoredPosition.x = padding.left + offset + child->pivot.x * child->size().x * s;
    } else {
      child->anchorMin.y = child->anchorMax.y = 1;
      if (control) child->sizeDelta.y = size;
      // Canvas y points up, so moving down from the top is negative and the pivot is measured from
      // the top edge: padding 10, height 40 and pivot 0.5 give -30 at scale 1.
      child->anchoredPosition.y = -(padding.top + offset + (1 - child->pivot.y) * child->size().y * s);
    }
    if (isMain) cursor += size * s + spacing;
  }
}

void ContentSizeFitter::SetLayoutImmediate() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Vec2 preferred = LayoutGroup::PreferredSizeOf(*rect);
  Vec2 current = rect->size();
  // An axis not set to PreferredSize keeps its current size, and SetSize is skipped when neither
  // axis changes.
  Vec2 target{horizontalFit == FitMode::PreferredSize ? preferred.x : current.x,
              verticalFit == FitMode::PreferredSize ? preferred.y : current.y};
  if (target != current) rect->SetSize(target);
}

}  // namespace engine
