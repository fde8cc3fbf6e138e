#pragma once
// Scripted play for the sandbox demo and its screen test: a source of the hero's records that holds keys on
// a timeline of game time, turned into records the way the controls turn those keys: D and A walk (eased
// in like the controls' smoothed horizontal), W and S point up and down (digging), Space jumps and holds
// the jump pack, Return asks for an auto-aimed shot. The default script walks right, jumps and flies on
// the jump pack, lands, digs down into the ground, tunnels sideways and pulls the trigger once into the tunnel's end.
// Like a device, the script is read once a frame (from the first frame it updates) into a latch that the
// hero takes one record from per fixed step; with the fixed frame time of fast runs a run is the same every
// time.
#include <SDL.h>

#include <vector>

#include "platform/CharacterInput.h"

namespace shooter {

struct AutopilotStep {
  float from = 0;  // seconds since the first step
  float to = 0;
  std::vector<SDL_Scancode> keys;
};

class SandboxAutopilot : public InputSource {
 public:
  std::vector<AutopilotStep> script = DefaultScript();
  float horizontalSmoothing = 8;  // as the controls': units per second the walk eases towards the key

  static std::vector<AutopilotStep> DefaultScript();
  // The keys the script holds at a time.
  std::vector<SDL_Scancode> KeysAt(float seconds) const;

  CharacterInput TakeStepInput() override;
  void Update() override;

 private:
  CharacterInputLatch latch_;
  float elapsed_ = 0;
  float walk_ = 0;
  std::vector<SDL_Scancode> held_;
};

}  // namespace shooter
