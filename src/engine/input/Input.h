#pragma once
// The input state of the current frame, fed from SDL events: keys (down this frame, held, up this frame),
// touches with phases (a touch that did not move since the last frame is Stationary), the mouse (also offered
// as a touch with id MouseFingerId on desktop) and game controllers (axes in -1..1 after a dead zone, buttons).
// Frame thread only. InputSystem feeds it from the frame loop; tests may call HandleEvent and EndFrame directly.
#include <SDL.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  SDL_FingerID fingerId = 0;
  Vec2 position;       // window pixels, origin top left
  Vec2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr SDL_FingerID MouseFingerId = -1;
  static constexpr float AxisDeadZone = 0.15f;

  static void HandleEvent(const SDL_Event& event);
  // Rolls the state into the next frame: ended touches go, moving ones become stationary, key and button
  // edges clear.
  static void EndFrame();
  static void Reset();

  // Window size in pixels, for turning SDL's normalised finger coordinates into pixels.
  static void SetScreenSize(int width, int height);

  static bool GetKey(SDL_Scancode key);
  static bool GetKeyDown(SDL_Scancode key);
  static bool GetKeyUp(SDL_Scancode key);

  static const std::vector<Touch>& Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  // When on (the default), the left mouse button acts as a touch with id MouseFingerId.
  static void SetMouseAsTouch(bool on);

  static Vec2 MousePosition();
  // SDL button numbers: SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT...
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float MouseWheel();

  // The first connected controller's state (0 when none).
  static float GetAxis(SDL_GameControllerAxis axis);
  static bool GetButton(SDL_GameControllerButton button);
  static bool GetButtonDown(SDL_GameControllerButton button);

  // Text typed this frame (UTF-8), for input fields.
  static const std::string& TextInput();
};

}  // namespace engine
