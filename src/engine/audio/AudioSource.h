#pragma once
// Plays clips on mixer channels: a clip with volume, pitch and loop, Play (restarts this source's sound),
// PlayOneShot (overlaps), Stop and IsPlaying. A source may sit inside a component or stand alone.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 1 is unchanged
  bool loop = false;
  bool mute = false;
  float pan = 0.0f;     // -1 left .. 1 right

  // Plays `clip` from the start, stopping what this source played with Play before.
  void Play();
  // Plays another clip over whatever this source plays; volumeScale multiplies `volume`.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  void Stop();
  bool IsPlaying() const;
  // Mixer channel of the last Play, -1 when none.
  int Channel() const { return channel_; }

 private:
  int Start(const std::shared_ptr<AudioClip>& source, float volumeScale, bool looped);

  int channel_ = -1;
  std::shared_ptr<AudioClip> playing_;  // kept alive while its channel may still read it
};

}  // namespace engine
