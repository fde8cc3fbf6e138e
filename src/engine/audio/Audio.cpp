/*
 * Starts and shuts down the SDL audio subsystem together with SDL_mixer, keeping the state in
 * file-level variables. Open asks for the class's constants, then stores what the device really
 * got; clips use those values to size and time their samples.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool open = false;
int frequency = Audio::Frequency;
int channels = Audio::Channels;
float master = 1.0f;

}  // namespace

bool Audio::Open() {
  if (open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error("Audio", "no audio subsystem: {}", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, Channels, 1024) != 0) {
    Log::Error("Audio", "cannot open the audio device: {}", Mix_GetError());
    // Undoes the subsystem start, so that a later Open begins afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(MixingChannels);
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (format != AUDIO_S16SYS) Log::Warning("Audio", "device format {:#x} is not 16-bit; pitched sounds play unpitched", format);
  open = true;
  Log::Info("Audio", "opened {} Hz, {} channels, {} mixing channels on driver {}", frequency, channels,
            MixingChannels, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

void Audio::Close() {
  if (!open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

bool Audio::IsOpen() { return open; }
int Audio::DeviceFrequency() { return frequency; }
int Audio::DeviceChannels() { return channels; }

// The clamped level is remembered even while the device is closed, but the mixer is told only when
// it is open. A volume of 0.5 becomes 64 on the mixer's 0..128 scale.
void Audio::SetMasterVolume(float volume) {
  master = std::clamp(volume, 0.0f, 1.0f);
  if (open) Mix_MasterVolume(static_cast<int>(master * MIX_MAX_VOLUME));
}

float Audio::MasterVolume() { return master; }

}  // namespace engine
