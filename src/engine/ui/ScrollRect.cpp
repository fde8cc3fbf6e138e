/*
 * Scrolls by changing the content's anchoredPosition. Drags, wheel steps and coasting all pass
 * through ScrollBy, which ends in Clamp. Dragging also builds up velocity_, which LateUpdate
 * spends after release and Clamp zeroes on an axis it has to correct.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return GetComponent<RectTransform>();
}

float ScrollRect::CanvasPixels() const {
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

void ScrollRect::ScrollBy(Vec2 offset) {
  RectTransform* c = content.get();
  if (!c) return;
  if (horizontal) c->anchoredPosition.x += offset.x;
  if (vertical) c->anchoredPosition.y += offset.y;
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* c = content.get();
  RectTransform* view = viewRect();
  if (!c || !view) return;
  UiRect inner = c->canvasRect();
  UiRect outer = view->canvasRect();
  Vec2 scale = c->parentRect() ? c->parentRect()->canvasScale() : Vec2{1, 1};
  // Correction in canvas units. If the content's top is at 480 and the viewport's at 500, shift.y
  // is 20.
  Vec2 shift;
  if (horizontal) {
    if (inner.width <= outer.width) shift.x = outer.x - inner.x;  // rests at the left edge
    else if (inner.x > outer.x) shift.x = outer.x - inner.x;
    else if (inner.x + inner.width < outer.x + outer.width) shift.x = outer.x + outer.width - inner.x - inner.width;
  }
  if (vertical) {
    float innerTop = inner.y + inner.height;
    float outerTop = outer.y + outer.height;
    if (inner.height <= outer.height) shift.y = outerTop - innerTop;  // rests at the top edge
    else if (innerTop < outerTop) shift.y = outerTop - innerTop;
    else if (inner.y > outer.y) shift.y = outer.y - inner.y;
  }
  if (shift.x != 0) velocity_.x = 0;
  if (shift.y != 0) velocity_.y = 0;
  // anchoredPosition is in the parent's units, so a shift of 20 under a scale of 2 moves it by 10.
  c->anchoredPosition.x += scale.x != 0 ? shift.x / scale.x : 0;
  c->anchoredPosition.y += scale.y != 0 ? shift.y / scale.y : 0;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& data) {
  float pixels = CanvasPixels();
  // Screen y points down and canvas y up, hence the sign: 30 pixels down at a scale factor of 1.5
  // gives -20.
  Vec2 offset{data.delta.x / pixels, -data.delta.y / pixels};
  ScrollBy(offset);
  float dt = Time::unscaledDeltaTime();
  // Averaging with the previous velocity evens out jerky frames; a zero dt would divide by zero.
  if (dt > 0) velocity_ = Lerp(velocity_, offset / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(PointerEventData& data) {
  Vec2 offset = vertical ? Vec2{0, -data.scroll * scrollSensitivity} : Vec2{-data.scroll * scrollSensitivity, 0};
  ScrollBy(offset);
}

void ScrollRect::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  if (!dragging_ && inertia && velocity_.SqrLength() > 1.0f && dt > 0) {
    ScrollBy(velocity_ * dt);
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of 1000
    // is 135 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
  } else if (!dragging_) {
    velocity_ = {};
  }
}

}  // namespace engine
