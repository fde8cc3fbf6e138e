#pragma once
// The layout rectangle of a UI node, in canvas units (the 1920 x 1080 reference, y up, origin at the
// canvas's bottom left). Anchors (0..1 of the parent's rectangle) give the anchor box; sizeDelta is the size
// beyond that box; anchoredPosition moves the pivot from its reference point in the box. Scale comes from the
// object's Transform::localScale and applies about the pivot to the node and its children.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Cloneable<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Stretches over the whole parent (anchors 0..1, no size delta, centred).
  void StretchToParent();
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  // Sets the size the rectangle ends up with, whatever the anchors.
  void SetSize(Vec2 size);

  // The parent node's RectTransform, or nullptr at the top of a canvas.
  RectTransform* parentRect() const;
  // The rectangle relative to this node's own pivot (before its scale).
  UiRect rect() const;
  Vec2 size() const { UiRect r = rect(); return {r.width, r.height}; }
  // Where the pivot sits in the parent's local frame (origin at the parent's pivot): the node's local position.
  Vec2 localPosition() const;
  // Moves the node so that its pivot sits at `local` in the parent's frame (adjusting anchoredPosition).
  void SetLocalPosition(Vec2 local);

  // A point of this node's local frame in canvas units, and back.
  Vec2 LocalToCanvas(Vec2 local) const;
  Vec2 CanvasToLocal(Vec2 canvas) const;
  // The rectangle in canvas units, scales applied.
  UiRect canvasRect() const;
  // Scale from this node's local units to canvas units (product of the scales above and including it).
  Vec2 canvasScale() const;

 private:
  Vec2 AnchorReference(const UiRect& parent) const;
};

}  // namespace engine
