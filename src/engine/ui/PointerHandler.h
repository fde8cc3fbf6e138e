#pragma once
// What a UI component implements to receive pointer events from the EventSystem. A press goes to the first
// node, from the hit graphic upwards, with a component that HandlesPress; a drag to the first that
// HandlesDrag. Every handler component on that node receives the event.
#include <SDL.h>

#include "engine/core/Vec.h"

namespace engine {

class GameObject;

struct PointerEventData {
  SDL_FingerID pointerId = 0;
  Vec2 position;       // screen pixels, y down
  Vec2 delta;          // since the last event, screen pixels
  Vec2 pressPosition;  // where the press began
  bool dragging = false;
  float scroll = 0;    // wheel steps, for OnScroll
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return true; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  // This node was selected (pressed) and another one has been pressed since.
  virtual void OnDeselect() {}
};

}  // namespace engine
