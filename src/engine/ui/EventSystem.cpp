/*
 * Turns each frame's touches and wheel movement into PointerHandler calls on UI nodes. Process
 * sorts touches by phase: Down raycasts, picks the targets and stores a Press under the finger id,
 * and Move and Up work from that record, doing nothing without one. All of it shares one static
 * State, which also holds the selected node. Nodes are kept as Refs between calls because a
 * handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Press {
  Ref<GameObject> pressTarget;
  Ref<GameObject> dragTarget;
  Vec2 pressPosition;
  Vec2 lastPosition;
  bool dragging = false;
  // Set by any raycast hit, even one where no handler wanted the press.
  bool overUi = false;
};

struct State {
  bool enabled = true;
  std::map<SDL_FingerID, Press> presses;
  Ref<GameObject> selected;
};

State& S() {
  static State state;
  return state;
}

// Climbs from start to the root and returns the nearest node with an enabled handler that
// satisfies wants. A null start gives nullptr.
template <typename Predicate>
GameObject* FindUp(GameObject* start, Predicate wants) {
  for (GameObject* object = start; object;) {
    for (const auto& component : object->components()) {
      if (component->destroyed() || !component->enabled()) continue;
      if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && wants(*handler)) return object;
    }
    Transform* parent = object->transform().parent();
    object = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Gathers the handlers before calling any of them, so a call that changes the component list does
// not disturb the walk over it. The Ref ends the round once a handler has destroyed the target.
template <typename Call>
void Send(GameObject* target, Call call) {
  if (!target) return;
  std::vector<PointerHandler*> handlers;
  for (const auto& component : target->components()) {
    if (component->destroyed() || !component->enabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) handlers.push_back(handler);
  }
  Ref<GameObject> alive(target);
  for (PointerHandler* handler : handlers) {
    if (!alive) return;
    call(*handler);
  }
}

bool IsWithin(GameObject* object, GameObject* ancestor) {
  for (GameObject* o = object; o;) {
    if (o == ancestor) return true;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

void Down(const Touch& touch) {
  PointerEventData data{touch.fingerId, touch.position, touch.deltaPosition, touch.position, false, 0};
  GameObject* hit = EventSystem::Raycast(touch.position);
  Press press;
  press.pressPosition = touch.position;
  press.lastPosition = touch.position;
  press.overUi = hit != nullptr;
  GameObject* pressTarget = FindUp(hit, [](PointerHandler& h) { return h.HandlesPress(); });
  // Searched apart from the press target, so a node can take the press while one of its ancestors
  // takes the drag.
  GameObject* dragTarget = FindUp(hit, [](PointerHandler& h) { return h.HandlesDrag(); });
  press.pressTarget.Reset(pressTarget);
  press.dragTarget.Reset(dragTarget);
  // A tap ends keyboard navigation: the highlight frame is for keys only.
  FocusNavigator::SetFocused(nullptr);
  GameObject* previous = S().selected.get();
  // Pressing elsewhere, or on nothing, deselects the old node; pressing the selected node again
  // sends no OnDeselect.
  if (previous && previous != pressTarget) Send(previous, [](PointerHandler& h) { h.OnDeselect(); });
  S().selected.Reset(pressTarget);
  // Stored before OnPointerDown goes out, so a handler asking IsPointerOverUi already sees this
  // press.
  S().presses[touch.fingerId] = press;
  Send(pressTarget, [&data](PointerHandler& h) { h.OnPointerDown(data); });
}

void Move(const Touch& touch) {
  auto found = S().presses.find(touch.fingerId);
  if (found == S().presses.end()) return;
  Press& press = found->second;
  PointerEventData data{touch.fingerId, touch.position, touch.position - press.lastPosition, press.pressPosition,
                        press.dragging, 0};
  press.lastPosition = touch.position;
  GameObject* dragTarget = press.dragTarget.get();
  // Distance is measured straight from the press point, not along the path: a move of (6, 8) is
  // exactly 10 and starts a drag. Without a drag target the press never becomes one and can still
  // click.
  if (!press.dragging && dragTarget && Vec2::Distance(touch.position, press.pressPosition) >= EventSystem::DragThreshold) {
    press.dragging = true;
    data.dragging = true;
    Send(dragTarget, [&data](PointerHandler& h) { h.OnBeginDrag(data); });
  }
  if (press.dragging) Send(press.dragTarget.get(), [&data](PointerHandler& h) { h.OnDrag(data); });
}

void Up(const Touch& touch) {
  auto found = S().presses.find(touch.fingerId);
  if (found == S().presses.end()) return;
  // Copied and erased before any handler runs, so handlers may alter the press map without
  // touching this release.
  Press press = found->second;
  S().presses.erase(found);
  PointerEventData data{touch.fingerId, touch.position, touch.position - press.lastPosition, press.pressPosition,
                        press.dragging, 0};
  GameObject* pressTarget = press.pressTarget.get();
  Send(pressTarget, [&data](PointerHandler& h) { h.OnPointerUp(data); });
  // A drag ends without a click. Otherwise the press target is read from its Ref again, as
  // OnPointerUp may have destroyed it.
  if (press.dragging) {
    Send(press.dragTarget.get(), [&data](PointerHandler& h) { h.OnEndDrag(data); });
  } else if ((pressTarget = press.pressTarget.get())) {
    // The pointer may have slid since the press, so a fresh raycast must land on the pressed node
    // or a descendant.
    GameObject* hit = EventSystem::Raycast(touch.position);
    if (hit && IsWithin(hit, pressTarget)) Send(pressTarget, [&data](PointerHandler& h) { h.OnPointerClick(data); });
  }
}

}  // namespace

void EventSystem::SetEnabled(bool enabled) {
  if (S().enabled && !enabled) S().presses.clear();
  S().enabled = enabled;
}

bool EventSystem::IsEnabled() { return S().enabled; }

GameObject* EventSystem::Raycast(Vec2 screen) {
  std::vector<UiDrawItem> items = UiSystem::Collect();
  // Walks from the last item back, so the topmost one wins. It wins even without a handler, which
  // lets a plain panel block what lies beneath it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable) continue;
    const SDL_FRect& r = it->screen;
    if (screen.x < r.x || screen.x > r.x + r.w || screen.y < r.y || screen.y > r.y + r.h) continue;
    // A clipped graphic takes hits only inside its clip rectangle as well, so its cut-off part
    // cannot be pressed.
    if (it->clipped) {
      const SDL_Rect& c = it->clip;
      if (screen.x < static_cast<float>(c.x) || screen.x > static_cast<float>(c.x + c.w) ||
          screen.y < static_cast<float>(c.y) || screen.y > static_cast<float>(c.y + c.h))
        continue;
    }
    return &it->graphic->gameObject();
  }
  return nullptr;
}

void EventSystem::Process() {
  if (!S().enabled) return;
  // Copy: handlers may create and destroy UI, and the touch list belongs to Input.
  std::vector<Touch> touches = Input::Touches();
  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began:
        Down(touch);
        if (touch.deltaPosition.SqrLength() > 0) Move(touch);
        break;
      case TouchPhase::Moved:
        Move(touch);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // A tap that began and ended between two frames is still a tap.
        if (!S().presses.count(touch.fingerId)) Down(touch);
        // The last motion goes before the release, so a press that crosses the drag threshold in
        // its final frame ends as a drag, not a click.
        if (touch.deltaPosition.SqrLength() > 0) Move(touch);
        Up(touch);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  // The wheel needs no press: it goes to the nearest scroll handler at or above the node under the
  // mouse.
  float wheel = Input::MouseWheel();
  if (wheel != 0) {
    Vec2 mouse = Input::MousePosition();
    GameObject* target = FindUp(Raycast(mouse), [](PointerHandler& h) { return h.HandlesScroll(); });
    PointerEventData data{Input::MouseFingerId, mouse, {}, mouse, false, wheel};
    Send(target, [&data](PointerHandler& h) { h.OnScroll(data); });
  }
}

GameObject* EventSystem::selected() { return S().selected.get(); }
// Only replaces the reference; the previous node gets no OnDeselect.
void EventSystem::SetSelected(GameObject* object) { S().selected.Reset(object); }

// Answers from the hit found at press time, so sliding on or off the UI changes nothing. An
// unknown or released finger gives false.
bool EventSystem::IsPointerOverUi(SDL_FingerID pointerId) {
  auto found = S().presses.find(pointerId);
  return found != S().presses.end() && found->second.overUi;
}

// A fresh State also switches routing back on.
void EventSystem::Reset() {
  S() = State{};
  FocusNavigator::Reset();
}

}  // namespace engine
