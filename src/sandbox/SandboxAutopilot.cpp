#include "sandbox/SandboxAutopilot.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace shooter {

std::vector<AutopilotStep> SandboxAutopilot::DefaultScript() {
  return {
      {0.5f, 3.0f, {SDL_SCANCODE_D}},
      {1.0f, 1.7f, {SDL_SCANCODE_SPACE}},
      {3.0f, 4.4f, {SDL_SCANCODE_D, SDL_SCANCODE_S}},
      {4.4f, 5.1f, {SDL_SCANCODE_D}},
      {5.2f, 5.3f, {SDL_SCANCODE_RETURN}},
  };
}

std::vector<SDL_Scancode> SandboxAutopilot::KeysAt(float seconds) const {
  std::vector<SDL_Scancode> keys;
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
  // Through SDL's queue the key arrives with the next frame's input, before any component reads it, so a
  // press is seen whatever order the components update in.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_PushEvent(&event) < 0) engine::Input::HandleEvent(event);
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
