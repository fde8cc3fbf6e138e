#pragma once
// Routes touches and the mouse (as Input presents them) to the UI: pointer down, up, click (up over the
// pressed node without a drag), drags (past a few pixels) and wheel scrolls. It can be switched off (the
// debug menu does, so the game's UI does not react beneath it): then nothing is routed and presses in
// progress are dropped without a click.
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventSystem {
 public:
  // Pixels a pointer must move before a press becomes a drag.
  static constexpr float DragThreshold = 10.0f;

  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Routes this frame's touches (Input::Touches) and wheel. UiSystem calls it once a frame.
  static void Process();
  // The topmost raycast-target node at a screen point, or nullptr.
  static GameObject* Raycast(Vec2 screen);
  // The node of the last press (text fields keep focus this way).
  static GameObject* selected();
  static void SetSelected(GameObject* object);
  // True while any pointer is pressing a UI node (the game ignores touches the UI took).
  static bool IsPointerOverUi(SDL_FingerID pointerId);
  static void Reset();
};

}  // namespace engine
