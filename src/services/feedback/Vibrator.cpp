/*
 * Plays short vibrations through a replaceable backend, once the player's switch allows them. Both
 * public calls ask Allowed first and then hand a duration in milliseconds to Backend. The switch
 * query and the backend live in function-local statics, built on first use and shared by the whole
 * program.
 */
#include "services/feedback/Vibrator.h"

#include <SDL.h>

#include "engine/log/Log.h"
#include "services/AudioManager.h"

namespace bb {
namespace {

std::function<std::optional<bool>()>& Switch() {
  static std::function<std::optional<bool>()> query;
  return query;
}

// SDL's haptic device (a phone's vibrator, a force-feedback device), else a controller that rumbles.
bool SdlVibrate(int milliseconds) {
  static SDL_Haptic* haptic = nullptr;
  // The haptic device is looked for once; a failed try is remembered too, so later calls go
  // straight to the controllers.
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic = SDL_HapticOpen(0);
      if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
      }
    }
  }
  if (haptic) return SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(milliseconds)) == 0;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(i))
        return SDL_GameControllerRumble(pad, 0x8000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
    }
  }
  return false;
}

std::function<bool(int)>& Backend() {
  static std::function<bool(int)> backend = SdlVibrate;
  return backend;
}

bool Allowed() {
  if (Switch()) {
    // A query that answers nullopt counts as on, like a game without an AudioManager.
    std::optional<bool> on = Switch()();
    return !on.has_value() || *on;
  }
  if (AudioManager* settings = AudioManager::Instance()) return settings->VibrateOn();
  return true;
}

}  // namespace

void Vibrator::Vibrate(VibrateType type) {
  if (!Allowed()) return;
  Backend()(type == VibrateType::Weak ? WeakMilliseconds : StrongMilliseconds);
}

void Vibrator::StandardVibrate() {
  if (!Allowed()) return;
  Backend()(StandardMilliseconds);
}

void Vibrator::SetVibrateSwitch(std::function<std::optional<bool>()> query) { Switch() = std::move(query); }
// The function must be callable, as Vibrate calls it without a test.
void Vibrator::SetBackend(std::function<bool(int)> backend) { Backend() = std::move(backend); }
void Vibrator::ResetBackend() { Backend() = SdlVibrate; }

}  // namespace bb
