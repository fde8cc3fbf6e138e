/*
 * Plays a timed list of held keys through the engine's normal input handling. Each Update adds the
 * frame time to a running clock, asks which keys the script wants now and compares them with those
 * held since the last frame. Only differences become key events, and OnDisable releases whatever
 * is still down.
 */
#include "shooter/sandbox/SandboxAutopilot.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace shooter {

std::vector<AutopilotStep> SandboxAutopilot::DefaultScript() {
  return {
      {0.6f, 1.4f, {SDL_SCANCODE_D}},
      {1.4f, 2.6f, {SDL_SCANCODE_D, SDL_SCANCODE_S}},
      {2.6f, 4.2f, {SDL_SCANCODE_D}},
  };
}

std::vector<SDL_Scancode> SandboxAutopilot::KeysAt(float seconds) const {
  std::vector<SDL_Scancode> keys;
  // Steps include their start and exclude their end: at 1.4 seconds the second step takes over
  // from the first, and D, listed in both, stays down without a release.
  for (const auto& step : script)
    if (seconds >= step.from && seconds < step.to)
      for (SDL_Scancode key : step.keys)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  return keys;
}

void SandboxAutopilot::SetKey(SDL_Scancode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  engine::Input::HandleEvent(event);
}

void SandboxAutopilot::Update() {
  elapsed_ += engine::Time::deltaTime();
  std::vector<SDL_Scancode> wanted = KeysAt(elapsed_);
  for (SDL_Scancode key : held_)
    if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) SetKey(key, false);
  for (SDL_Scancode key : wanted)
    if (std::find(held_.begin(), held_.end(), key) == held_.end()) SetKey(key, true);
  held_ = std::move(wanted);
}

void SandboxAutopilot::OnDisable() {
  for (SDL_Scancode key : held_) SetKey(key, false);
  held_.clear();
}

}  // namespace shooter
