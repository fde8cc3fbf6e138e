#pragma once
// Keyboard focus for desktop play: Tab and Shift+Tab walk the interactable widgets in reading order, the
// arrow keys move to the nearest one in that direction, and Return (or keypad Enter) activates the focused
// one: a button clicks, a toggle flips, an input field starts editing. Only widgets a tap could reach take
// part: active, interactable, inside a FocusScope, and on top at their centre (so a popup over a view keeps
// focus to itself). Screens opt in with a FocusScope: the match HUD has none, as its keys steer the hero.
// The focused widget wears a highlight frame. While an input field is being edited its keys are its own,
// except Tab, which ends the edit and moves on. Escape is the phone's back key and is not used here.
// UiSystem calls Process once a frame after pointer routing and DrawHighlight after the canvases.
#include <SDL.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"

namespace engine {

class Selectable;

// Marks a UI subtree (a menu canvas) whose widgets the keyboard may focus.
class FocusScope : public Cloneable<FocusScope> {};

class FocusNavigator {
 public:
  enum class Direction { Next, Previous, Up, Down, Left, Right };

  static constexpr Color HighlightColor = Color::FromBytes(255, 214, 64);

  // Reads this frame's Tab, arrow and Return keys and acts on them.
  static void Process();
  // Moves focus; with nothing focused any direction focuses the first widget in reading order. Returns the
  // widget focused afterwards (nullptr when there is none to focus).
  static Selectable* Move(Direction direction);
  // Activates the focused widget as a tap would; false when nothing is focused or it is not interactable.
  static bool Submit();

  // The focused widget, or nullptr (also once it is hidden, destroyed or no longer reachable).
  static Selectable* Focused();
  static void SetFocused(Selectable* selectable);
  // The widgets that can take focus now, in reading order (rows top to bottom, then left to right).
  static std::vector<Selectable*> Candidates();

  static void DrawHighlight(SDL_Renderer* renderer);
  static void Reset();
};

}  // namespace engine
