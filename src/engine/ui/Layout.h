#pragma once
// Automatic layout: horizontal and vertical layout groups place their active children in a row or a column
// (padding, spacing, alignment, optional control and expansion of the children's sizes); a size fitter sizes
// its node to the preferred size of its content; a layout element overrides a child's preferred size or
// keeps it out of layout.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                            LowerLeft, LowerCenter, LowerRight };

class LayoutElement : public Cloneable<LayoutElement> {
 public:
  float preferredWidth = -1;   // negative: no override
  float preferredHeight = -1;
  float flexibleWidth = 0;
  float flexibleHeight = 0;
  bool ignoreLayout = false;
};

class LayoutGroup : public Component {
 public:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;

  Padding padding;
  float spacing = 0;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  virtual bool vertical() const = 0;
  // Places the children along the main axis and across.
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  // Padding plus the children's preferred sizes (and spacing) along the main axis, the largest across.
  Vec2 PreferredSize() const;

  // A node's preferred size for layouts: a layout element's override, else a layout group's, else a
  // graphic's (texts measure themselves), else its current size.
  static Vec2 PreferredSizeOf(const RectTransform& node);
  static float FlexibleOf(const RectTransform& node, bool verticalAxis);

 private:
  std::vector<RectTransform*> LayoutChildren() const;
  void Arrange(int axis);
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LayoutGroup> {
 public:
  bool vertical() const override { return false; }
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LayoutGroup> {
 public:
  bool vertical() const override { return true; }
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Resizes the node to its preferred size on the fitted axes.
  void SetLayoutImmediate();
};

}  // namespace engine
