/*
 * Puts a clip on a free mixer channel with the source's settings applied at that moment. Play and
 * PlayOneShot both go through Start, but only Play keeps the channel, so Stop and IsPlaying do not
 * reach one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

int AudioSource::Start(const std::shared_ptr<AudioClip>& source, float volumeScale, bool looped) {
  if (!source || !Audio::IsOpen()) return -1;
  auto pitched = source->Resampled(pitch);
  if (!pitched || !pitched->Chunk()) return -1;
  int channel = Mix_PlayChannel(-1, pitched->Chunk(), looped ? -1 : 0);
  if (channel < 0) {
    Log::Warning("Audio", "no free channel for {}: {}", source->Name(), Mix_GetError());
    return -1;
  }
  float level = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(level * MIX_MAX_VOLUME));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0.5 gives left 127 and right 255, and pan 0 leaves both
  // at 255.
  Mix_SetPanning(channel, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p)),
                 static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p)));
  return channel;
}

void AudioSource::Play() {
  Stop();
  channel_ = Start(clip, 1.0f, loop);
  // Asks for the same pitch as Start did, so the cache returns the clip now on the channel;
  // IsPlaying compares against its chunk.
  if (channel_ >= 0) playing_ = clip->Resampled(pitch);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  Start(oneShot, volumeScale, false);
}

void AudioSource::Stop() {
  // The IsPlaying check keeps this from halting another sound that has since taken the channel.
  if (channel_ >= 0 && IsPlaying()) Mix_HaltChannel(channel_);
  channel_ = -1;
  playing_.reset();
}

bool AudioSource::IsPlaying() const {
  if (channel_ < 0 || !playing_ || !Audio::IsOpen()) return false;
  // The channel may have been reused for another sound since this one ended.
  return Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == playing_->Chunk();
}

}  // namespace engine
