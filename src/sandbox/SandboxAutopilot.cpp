/*
 * Turns a timeline of held keys into input records. Each Update looks up the keys for the elapsed
 * time, derives axes and press edges from them and samples the record into the latch, from which
 * TakeStepInput hands records to the fixed steps.
 */
#include "sandbox/SandboxAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace shooter {
namespace {

bool Holds(const std::vector<SDL_Scancode>& keys, SDL_Scancode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Returns the target itself once it is within one step, so the value never overshoots.
float MoveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

std::vector<AutopilotStep> SandboxAutopilot::DefaultScript() {
  return {
      {0.5f, 3.0f, {SDL_SCANCODE_D}},
      {1.0f, 1.7f, {SDL_SCANCODE_SPACE}},
      {3.0f, 4.0f, {SDL_SCANCODE_D, SDL_SCANCODE_S}},
      {4.0f, 4.5f, {SDL_SCANCODE_S}},
      {4.5f, 5.1f, {SDL_SCANCODE_D}},
      {5.2f, 5.3f, {SDL_SCANCODE_RETURN}},
  };
}

// Steps are half-open: at 3.0 the first default step has ended and the third has begun, so D stays
// held without a gap. A key named by overlapping steps is listed once.
std::vector<SDL_Scancode> SandboxAutopilot::KeysAt(float seconds) const {
  std::vector<SDL_Scancode> keys;
  for (const auto& step : script)
    if (seconds >= step.from && seconds < step.to)
      for (SDL_Scancode key : step.keys)
        if (!Holds(keys, key)) keys.push_back(key);
  return keys;
}

void SandboxAutopilot::Update() {
  const float dt = engine::Time::deltaTime();
  const std::vector<SDL_Scancode> keys = KeysAt(elapsed_);
  elapsed_ += dt;
  CharacterInput in;
  in.move.x = (Holds(keys, SDL_SCANCODE_D) ? 1.0f : 0.0f) - (Holds(keys, SDL_SCANCODE_A) ? 1.0f : 0.0f);
  in.move.y = (Holds(keys, SDL_SCANCODE_W) ? 1.0f : 0.0f) - (Holds(keys, SDL_SCANCODE_S) ? 1.0f : 0.0f);
  // Letting go or turning round snaps the walk through zero, as the controls do.
  if (in.move.x == 0 || (in.move.x > 0) != (walk_ > 0)) walk_ = 0;
  // At 8 units per second a full walk takes 0.125 seconds to build up.
  walk_ = MoveTowards(walk_, in.move.x, horizontalSmoothing * dt);
  in.walk = walk_;
  in.dig = in.move.x != 0 || in.move.y != 0;
  in.jumpHeld = Holds(keys, SDL_SCANCODE_SPACE);
  in.jumpPressed = in.jumpHeld && !Holds(held_, SDL_SCANCODE_SPACE);
  in.shootHeld = Holds(keys, SDL_SCANCODE_RETURN);
  in.shootPressed = in.shootHeld && !Holds(held_, SDL_SCANCODE_RETURN);
  in.autoAim = in.shootPressed;
  // Must follow the press checks above, which compare against the previous frame's keys.
  held_ = keys;
  latch_.Sample(in);
}

CharacterInput SandboxAutopilot::TakeStepInput() { return latch_.Take(); }

}  // namespace shooter
