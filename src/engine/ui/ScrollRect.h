#pragma once
// A content panel moved inside a viewport by dragging or the mouse wheel, horizontally and/or vertically,
// kept from leaving the viewport (a content smaller than the viewport rests at its top left). A released
// drag coasts to a stop.
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this node when empty
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 60;     // canvas units per wheel step

  RectTransform* viewRect() const;
  // Moves the content by a canvas-unit offset and keeps it inside the viewport.
  void ScrollBy(Vec2 offset);
  // Pulls the content back inside the viewport's bounds.
  void Clamp();
  Vec2 velocity() const { return velocity_; }

  bool HandlesPress() const override { return false; }
  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;

 private:
  float CanvasPixels() const;
  bool dragging_ = false;
  Vec2 velocity_;
};

}  // namespace engine
