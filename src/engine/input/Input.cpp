/*
 * Turns SDL events into one shared record of input state, which the getters read back. HandleEvent
 * adds to the record as events arrive, and EndFrame clears the parts that last one frame, so it
 * has to run after the frame's readers and before the next frame's events. Fingers and, when
 * enabled, the left mouse button go through the same touch helpers, which keep at most one live
 * entry per id.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Held sets last until the release, while the down and up sets keep edges until EndFrame. A key
// pressed and released within one frame is therefore in both down and up but not in held.
struct State {
  std::unordered_set<int> held, down, up;
  std::vector<Touch> touches;
  bool mouseAsTouch = true;
  Vec2 mouse;
  std::unordered_set<int> mouseHeld, mouseDown, mouseUp;
  float wheel = 0;
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
  std::unordered_set<int> padHeld, padDown;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
  std::string text;
  int width = 1920;
  int height = 1080;
};

State& S() {
  static State state;
  return state;
}

// Ended touches stay in the list until EndFrame but are skipped here, so an id reused in the same
// frame gets a new entry. The pointer is good only until the vector next grows or shrinks.
Touch* FindTouch(SDL_FingerID id) {
  for (auto& touch : S().touches)
    if (touch.fingerId == id && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
      return &touch;
  return nullptr;
}

void TouchDown(SDL_FingerID id, Vec2 position) {
  // A second down for a live id only moves it, which avoids a duplicate entry; its phase and delta
  // stay as they were.
  if (Touch* existing = FindTouch(id)) {
    existing->position = position;
    return;
  }
  S().touches.push_back({id, position, {}, TouchPhase::Began});
}

void TouchMove(SDL_FingerID id, Vec2 position) {
  Touch* touch = FindTouch(id);
  if (!touch) return;
  // Deltas add up over the frame: moves from x 10 to 14 and then to 17 leave 7. The old position
  // is needed here, so it is overwritten afterwards.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  // A touch that began this frame stays Began so that readers see its start.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

// Leaves the finished touch in the list so readers can see its last phase this frame; EndFrame
// removes it. An id with no live touch is ignored, such as a mouse release whose press came while
// mouseAsTouch was off.
void TouchUp(SDL_FingerID id, Vec2 position, TouchPhase phase) {
  Touch* touch = FindTouch(id);
  if (!touch) return;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  touch->phase = phase;
}

// SDL gives finger coordinates as fractions of the window, so x 0.25 at width 1920 becomes 480.
Vec2 FingerPixels(const SDL_TouchFingerEvent& finger) {
  return {finger.x * static_cast<float>(S().width), finger.y * static_cast<float>(S().height)};
}

float NormaliseAxis(Sint16 raw) {
  // The lowest raw value, -32768, divides to slightly below -1, hence the clamp.
  float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(value) < Input::AxisDeadZone) return 0;
  // Rescale past the dead zone so the stick still reaches 0..1 smoothly.
  float sign = value < 0 ? -1.0f : 1.0f;
  // With a dead zone of 0.15, an input of 0.575 gives 0.425 / 0.85 = 0.5 and full tilt still gives
  // 1.
  return sign * (std::fabs(value) - Input::AxisDeadZone) / (1.0f - Input::AxisDeadZone);
}

}  // namespace

void Input::HandleEvent(const SDL_Event& event) {
  State& s = S();
  switch (event.type) {
    case SDL_KEYDOWN:
      // Holding a key makes the system send repeats, which would otherwise raise the down edge
      // again.
      if (!event.key.repeat) {
        s.held.insert(event.key.keysym.scancode);
        s.down.insert(event.key.keysym.scancode);
      }
      break;
    case SDL_KEYUP:
      s.held.erase(event.key.keysym.scancode);
      s.up.insert(event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      s.text += event.text.text;
      break;
    case SDL_FINGERDOWN:
      TouchDown(event.tfinger.fingerId, FingerPixels(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      TouchMove(event.tfinger.fingerId, FingerPixels(event.tfinger));
      break;
    case SDL_FINGERUP:
      TouchUp(event.tfinger.fingerId, FingerPixels(event.tfinger), TouchPhase::Ended);
      break;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as synthetic mouse events; those are already touches.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      s.mouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      // Moving without the left button held makes no touch, so hovering changes only the mouse
      // position.
      if (s.mouseAsTouch && s.mouseHeld.count(SDL_BUTTON_LEFT)) TouchMove(MouseFingerId, s.mouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      s.mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      s.mouseHeld.insert(event.button.button);
      s.mouseDown.insert(event.button.button);
      if (s.mouseAsTouch && event.button.button == SDL_BUTTON_LEFT) TouchDown(MouseFingerId, s.mouse);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      s.mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      s.mouseHeld.erase(event.button.button);
      s.mouseUp.insert(event.button.button);
      if (s.mouseAsTouch && event.button.button == SDL_BUTTON_LEFT) TouchUp(MouseFingerId, s.mouse, TouchPhase::Ended);
      break;
    case SDL_MOUSEWHEEL:
      s.wheel += event.wheel.preciseY;
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device `which` is a device index, but for a removed one it is the instance
      // id, so the map is keyed by instance id.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller) {
        s.controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        Log::Info("Input", "controller connected: {}", SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?");
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto found = s.controllers.find(event.cdevice.which);
      if (found != s.controllers.end()) {
        SDL_GameControllerClose(found->second);
        s.controllers.erase(found);
        // Axes and held buttons are not kept per controller, so removing one clears them for all.
        // Without this a stick tilted at the moment of unplugging would stay tilted, as no event
        // would recentre it.
        s.axes.fill(0);
        s.padHeld.clear();
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) s.axes[event.caxis.axis] = NormaliseAxis(event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      s.padHeld.insert(event.cbutton.button);
      s.padDown.insert(event.cbutton.button);
      break;
    case SDL_CONTROLLERBUTTONUP:
      s.padHeld.erase(event.cbutton.button);
      break;
    default:
      break;
  }
}

void Input::EndFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  s.mouseDown.clear();
  s.mouseUp.clear();
  s.padDown.clear();
  s.wheel = 0;
  s.text.clear();
  // Finished touches must go before the loop below, which would turn them Stationary and so keep
  // them in the list.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (auto& touch : s.touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
}

void Input::Reset() {
  State& s = S();
  // Handles are closed before the assignment drops the only pointers to them. That assignment also
  // restores the default screen size and mouseAsTouch.
  for (auto& [id, controller] : s.controllers) SDL_GameControllerClose(controller);
  s = State{};
}

void Input::SetScreenSize(int width, int height) {
  // Zero or negative sizes are ignored and the last good size stays, since a zero would collapse
  // finger positions to 0.
  if (width > 0 && height > 0) {
    S().width = width;
    S().height = height;
  }
}

bool Input::GetKey(SDL_Scancode key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(SDL_Scancode key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(SDL_Scancode key) { return S().up.count(key) > 0; }
// This is the live list, not a copy: later events and EndFrame change it, so copy what must
// outlast the frame.
const std::vector<Touch>& Input::Touches() { return S().touches; }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
Vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int button) { return S().mouseHeld.count(button) > 0; }
bool Input::GetMouseButtonDown(int button) { return S().mouseDown.count(button) > 0; }
bool Input::GetMouseButtonUp(int button) { return S().mouseUp.count(button) > 0; }
float Input::MouseWheel() { return S().wheel; }
float Input::GetAxis(SDL_GameControllerAxis axis) {
  // Out-of-range values such as SDL_CONTROLLER_AXIS_INVALID (-1) read as 0 instead of indexing
  // outside the array.
  return axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX ? S().axes[axis] : 0.0f;
}
bool Input::GetButton(SDL_GameControllerButton button) { return S().padHeld.count(button) > 0; }
bool Input::GetButtonDown(SDL_GameControllerButton button) { return S().padDown.count(button) > 0; }
const std::string& Input::TextInput() { return S().text; }

}  // namespace engine
