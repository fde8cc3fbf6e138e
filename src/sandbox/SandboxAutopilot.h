#pragma once
// Scripted play for the sandbox demo and its screen test: holds keys on a timeline of game time, through the
// same input path the keyboard uses. The default script walks right, jumps and flies on the jump pack,
// lands, digs down into the ground, tunnels sideways and fires a shot into the tunnel's end.
#include <SDL.h>

#include <vector>

#include "engine/core/Component.h"

namespace shooter {

struct AutopilotStep {
  float from = 0;  // seconds since the scene started
  float to = 0;
  std::vector<SDL_Scancode> keys;
};

class SandboxAutopilot : public engine::Component {
 public:
  std::vector<AutopilotStep> script = DefaultScript();

  static std::vector<AutopilotStep> DefaultScript();
  // The keys the script holds at a time.
  std::vector<SDL_Scancode> KeysAt(float seconds) const;

  void Update() override;
  void OnDisable() override;

 private:
  void SetKey(SDL_Scancode key, bool down);
  float elapsed_ = 0;
  std::vector<SDL_Scancode> held_;
};

}  // namespace shooter
