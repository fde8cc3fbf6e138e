#pragma once
// A sound effect in the device's format (16-bit, device channels), loaded from a file (WAV, OGG) or built
// from samples. Pitch is by resampling: Resampled(p) is the clip played p times as fast (shorter and higher),
// cached per pitch step of 0.01, since the mixer itself has no pitch.
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Needs an open device (Audio::Open); nullptr with a logged error when the file cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name = {});
  // Interleaved 16-bit samples at the device's rate and channel count.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, std::string name);

  // Resamples interleaved frames by linear interpolation so that they play `pitch` times as fast.
  static std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& samples, int channels, float pitch);

  // The clip at this pitch (itself for pitch 1, or when it cannot be resampled).
  std::shared_ptr<AudioClip> Resampled(float pitch);

  const std::string& Name() const { return name_; }
  Mix_Chunk* Chunk() const { return chunk_; }
  std::size_t FrameCount() const;
  // Seconds at the device's rate.
  float Length() const;

 private:
  AudioClip() = default;
  std::vector<std::int16_t> Samples() const;

  std::string name_;
  Mix_Chunk* chunk_ = nullptr;
  std::vector<std::int16_t> ownedSamples_;  // backs chunk_ for clips built from samples
  std::map<int, std::shared_ptr<AudioClip>> pitched_;
};

}  // namespace engine
