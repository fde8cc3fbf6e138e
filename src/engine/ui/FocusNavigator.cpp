/*
 * Moves keyboard focus among UI widgets and activates the focused one. Process turns one key press
 * into a Move or Submit; Move rebuilds the list of reachable widgets from UiSystem::Collect, finds
 * the current one in it and stores its choice. The only lasting state is a Ref to the focused
 * GameObject, which Focused resolves to a Selectable on each use, so Move, Submit and
 * DrawHighlight must all cope with nullptr.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Candidate {
  Selectable* selectable;
  SDL_FRect screen;
  Vec2 Center() const { return {screen.x + screen.w / 2, screen.y + screen.h / 2}; }
};

Ref<GameObject>& FocusedObject() {
  static Ref<GameObject> focused;
  return focused;
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* o = object; o;) {
    if (o == ancestor) return true;
    const Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

// Uses the same edge-inclusive rectangle and clip test as EventSystem::Raycast, so keys and taps
// agree on what lies at a point.
bool Hits(const UiDrawItem& item, Vec2 p) {
  const SDL_FRect& r = item.screen;
  if (p.x < r.x || p.x > r.x + r.w || p.y < r.y || p.y > r.y + r.h) return false;
  if (!item.clipped) return true;
  const SDL_Rect& c = item.clip;
  return p.x >= static_cast<float>(c.x) && p.x <= static_cast<float>(c.x + c.w) && p.y >= static_cast<float>(c.y) &&
         p.y <= static_cast<float>(c.y + c.h);
}

// A disabled FocusScope is passed over and the search goes on upwards, so an enabled one further
// up still counts.
bool InScope(const GameObject& object) {
  for (const GameObject* o = &object; o;) {
    if (auto* scope = o->GetComponent<FocusScope>(); scope && scope->enabled()) return true;
    const Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

// The reachable widgets, each with the screen rectangle of its own graphic, in reading order.
std::vector<Candidate> Reachable() {
  std::vector<UiDrawItem> items = UiSystem::Collect();
  std::vector<Candidate> found;
  for (const UiDrawItem& item : items) {
    if (!item.raycastable || item.opacity <= 0.01f) continue;
    GameObject& object = item.graphic->gameObject();
    auto* selectable = object.GetComponent<Selectable>();
    if (!selectable || !selectable->isActiveAndEnabled() || !selectable->IsInteractable()) continue;
    if (!InScope(object)) continue;
    // A node with several raycastable graphics yields several items; the first that passes stands
    // for the widget, so Tab stops there once.
    if (std::any_of(found.begin(), found.end(), [&](const Candidate& c) { return c.selectable == selectable; }))
      continue;
    Candidate candidate{selectable, item.screen};
    // Finds the topmost raycastable item at the widget's centre. It must belong to the widget or a
    // descendant: a label on a button does not hide the button, but a panel drawn over it does. A
    // centre cut off by clipping also drops the widget.
    Vec2 centre = candidate.Center();
    const UiDrawItem* top = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->raycastable && Hits(*it, centre)) {
        top = &*it;
        break;
      }
    }
    if (top && IsWithin(&top->graphic->gameObject(), &object)) found.push_back(candidate);
  }
  // Rows of 24 pixels so that widgets on one line but a few pixels apart still read left to right.
  auto row = [](const Candidate& c) { return static_cast<int>(std::floor(c.Center().y / 24.0f)); };
  // Centres at y 30 and 45 both fall in row 1 and are ordered by x, while y 50 falls in row 2 and
  // comes later. Equal positions keep the order of Collect.
  std::stable_sort(found.begin(), found.end(), [&](const Candidate& a, const Candidate& b) {
    if (row(a) != row(b)) return row(a) < row(b);
    return a.Center().x < b.Center().x;
  });
  return found;
}

// Focus and editing are separate states: a field can hold keyboard focus without being edited, and
// then this gives nullptr.
InputField* EditingField() {
  Selectable* current = FocusNavigator::Focused();
  auto* field = dynamic_cast<InputField*>(current);
  return field && field->isFocused() ? field : nullptr;
}

}  // namespace

// Hiding the node does not clear the stored reference, so focus returns if the node is shown again
// before something else takes it. Interactability is not tested here; Submit checks it.
Selectable* FocusNavigator::Focused() {
  GameObject* object = FocusedObject().get();
  if (!object || !object->activeInHierarchy()) return nullptr;
  auto* selectable = object->GetComponent<Selectable>();
  return selectable && selectable->enabled() ? selectable : nullptr;
}

void FocusNavigator::SetFocused(Selectable* selectable) {
  FocusedObject().Reset(selectable ? &selectable->gameObject() : nullptr);
}

std::vector<Selectable*> FocusNavigator::Candidates() {
  std::vector<Selectable*> out;
  for (const Candidate& c : Reachable()) out.push_back(c.selectable);
  return out;
}

Selectable* FocusNavigator::Move(Direction direction) {
  std::vector<Candidate> all = Reachable();
  if (all.empty()) {
    SetFocused(nullptr);
    return nullptr;
  }
  Selectable* current = Focused();
  // The focused widget may have dropped out of the list, for example when covered by a popup.
  // Focus then restarts at the first widget, whatever the direction.
  auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.selectable == current; });
  if (at == all.end()) {
    SetFocused(all.front().selectable);
    return all.front().selectable;
  }
  std::size_t index = static_cast<std::size_t>(at - all.begin());
  Selectable* chosen = current;
  // Both ends wrap. With three widgets, Next from index 2 gives 0, and Previous from 0 gives (0 +
  // 3 - 1) % 3 = 2; adding the size first keeps the unsigned index from going below zero.
  if (direction == Direction::Next) {
    chosen = all[(index + 1) % all.size()].selectable;
  } else if (direction == Direction::Previous) {
    chosen = all[(index + all.size() - 1) % all.size()].selectable;
  } else {
    // The nearest widget whose centre lies that way, straying sideways counting double.
    Vec2 from = at->Center();
    float best = std::numeric_limits<float>::infinity();
    for (const Candidate& c : all) {
      if (c.selectable == current) continue;
      Vec2 d = c.Center() - from;  // screen pixels, y down
      float along = direction == Direction::Right  ? d.x
                    : direction == Direction::Left ? -d.x
                    : direction == Direction::Down ? d.y
                                                   : -d.y;
      float across = (direction == Direction::Left || direction == Direction::Right) ? d.y : d.x;
      // Drops widgets that lie behind or level with the current one. If none remain, chosen is
      // still the current widget and focus stays put.
      if (along <= 1.0f) continue;
      // A widget 100 pixels along and 10 across scores 120 and beats one 60 along and 40 across,
      // which scores 140. On a tie the earlier in reading order wins.
      float score = along + 2.0f * std::fabs(across);
      if (score < best) {
        best = score;
        chosen = c.selectable;
      }
    }
  }
  SetFocused(chosen);
  return chosen;
}

// True means that a button, toggle or input field was activated; another kind of Selectable gives
// false.
bool FocusNavigator::Submit() {
  Selectable* current = Focused();
  if (!current || !current->IsInteractable()) return false;
  if (auto* button = dynamic_cast<Button*>(current)) {
    button->Press();
  } else if (auto* toggle = dynamic_cast<Toggle*>(current)) {
    toggle->SetIsOn(!toggle->isOn());
  } else if (auto* field = dynamic_cast<InputField*>(current)) {
    field->Focus();
  } else {
    return false;
  }
  return true;
}

void FocusNavigator::Process() {
  bool tab = Input::GetKeyDown(SDL_SCANCODE_TAB);
  bool shift = Input::GetKey(SDL_SCANCODE_LSHIFT) || Input::GetKey(SDL_SCANCODE_RSHIFT);
  // During an edit all keys but Tab are left to the field, so Return does not reach Submit here.
  // Tab closes the edit first, so onEndEdit fires before focus moves.
  if (InputField* field = EditingField()) {
    if (!tab) return;
    field->EndEdit();
  }
  // An else-if chain, so one frame performs at most one action and Tab wins over the arrows and
  // Return.
  if (tab) {
    Move(shift ? Direction::Previous : Direction::Next);
  } else if (Input::GetKeyDown(SDL_SCANCODE_DOWN)) {
    Move(Direction::Down);
  } else if (Input::GetKeyDown(SDL_SCANCODE_UP)) {
    Move(Direction::Up);
  } else if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) {
    Move(Direction::Right);
  } else if (Input::GetKeyDown(SDL_SCANCODE_LEFT)) {
    Move(Direction::Left);
  } else if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER)) {
    Submit();
  }
}

void FocusNavigator::DrawHighlight(SDL_Renderer* renderer) {
  Selectable* current = Focused();
  if (!renderer || !current) return;
  for (const UiDrawItem& item : UiSystem::Collect()) {
    if (&item.graphic->gameObject() != &current->gameObject() || item.opacity <= 0.01f) continue;
    // Scaling alpha by the item's opacity makes the frame fade together with its widget.
    SDL_Color c = HighlightColor.WithAlpha(HighlightColor.a * item.opacity).ToSdl();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // The frame is built from nested one-pixel rectangles, each a pixel further in. At canvasScale
    // 1 they start 8 pixels outside the widget and the sixth lies 3 outside, leaving a gap. At
    // scale 0.25 the minimums apply: 4 pixels out and 2 thick.
    float grow = std::max(4.0f, 8.0f * item.canvasScale);
    float thickness = std::max(2.0f, 6.0f * item.canvasScale);
    for (float i = 0; i < thickness; i += 1.0f) {
      SDL_FRect frame{item.screen.x - grow + i, item.screen.y - grow + i, item.screen.w + 2 * (grow - i),
                      item.screen.h + 2 * (grow - i)};
      SDL_RenderDrawRectF(renderer, &frame);
    }
    // One frame is enough, even when the node has several graphics.
    return;
  }
}

void FocusNavigator::Reset() { FocusedObject().Reset(nullptr); }

}  // namespace engine
