/*
 * Wraps a mixer chunk, either decoded from a file or laid over samples the clip owns, and derives
 * pitched copies from it. Resampled reads the chunk back through Samples, runs Resample on it and
 * builds the result with FromSamples, so a pitched copy is an ordinary clip. The original holds
 * its copies in a map, and they live at least as long as it does.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace engine {

AudioClip::~AudioClip() {
  if (chunk_) {
    // A chunk still playing would read freed samples.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      if (Mix_GetChunk(channel) == chunk_ && Mix_Playing(channel)) Mix_HaltChannel(channel);
    // For a clip built from samples this frees only the chunk's header; the buffer belongs to
    // ownedSamples_, which is destroyed after this body.
    Mix_FreeChunk(chunk_);
  }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
  if (!Audio::IsOpen()) {
    Log::Error("Audio", "cannot load {}: the audio device is not open", file.string());
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    Log::Error("Audio", "cannot load {}: {}", file.string(), Mix_GetError());
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->chunk_ = chunk;
  clip->name_ = name.empty() ? file.stem().string() : std::move(name);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, std::string name) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->ownedSamples_ = std::move(samples);
  // Empty input becomes one silent frame, so the chunk has a buffer to point at.
  if (clip->ownedSamples_.empty()) clip->ownedSamples_.assign(static_cast<std::size_t>(Audio::DeviceChannels()), 0);
  // The chunk points straight into the vector without copying, so ownedSamples_ must not be
  // resized or replaced from here on.
  clip->chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->ownedSamples_.data()),
                                   static_cast<Uint32>(clip->ownedSamples_.size() * sizeof(std::int16_t)));
  if (!clip->chunk_) {
    Log::Error("Audio", "cannot make clip {}: {}", clip->name_, Mix_GetError());
    return nullptr;
  }
  return clip;
}

std::vector<std::int16_t> AudioClip::Resample(const std::vector<std::int16_t>& samples, int channels, float pitch) {
  // Writing the test as !(pitch > 0) also turns away NaN. Such input, or less than one whole
  // frame, comes back unchanged.
  if (channels <= 0 || !(pitch > 0) || samples.size() < static_cast<std::size_t>(channels)) return samples;
  std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / pitch));
  outFrames = std::max<std::size_t>(outFrames, 1);
  std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < outFrames; ++i) {
    // Output frame i reads at i * pitch in the source. At pitch 1.5, frame 1 reads at 1.5, halfway
    // between source frames 1 and 2. At pitch 0.5, the last of 8 frames made from 4 reads at 3.5;
    // both neighbours are then clamped to frame 3, which repeats it.
    double source = static_cast<double>(i) * pitch;
    auto a = std::min(static_cast<std::size_t>(source), frames - 1);
    std::size_t b = std::min(a + 1, frames - 1);
    double t = source - static_cast<double>(a);
    for (int c = 0; c < channels; ++c) {
      double va = samples[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      double vb = samples[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<std::int16_t>(std::lround(va + (vb - va) * t));
    }
  }
  return out;
}

std::vector<std::int16_t> AudioClip::Samples() const {
  std::vector<std::int16_t> samples(chunk_->alen / sizeof(std::int16_t));
  std::memcpy(samples.data(), chunk_->abuf, samples.size() * sizeof(std::int16_t));
  return samples;
}

// Rounds the pitch to hundredths and resamples at the rounded value, so 1.234 and 1.23 share step
// 123. Step 100 returns the clip itself and is never put in the map, where it would make the clip
// own itself and never be freed.
std::shared_ptr<AudioClip> AudioClip::Resampled(float pitch) {
  int step = static_cast<int>(std::lround(pitch * 100.0f));
  if (step == 100 || step <= 0 || !chunk_) return shared_from_this();
  auto found = pitched_.find(step);
  if (found != pitched_.end()) return found->second;
  auto clip = FromSamples(Resample(Samples(), Audio::DeviceChannels(), static_cast<float>(step) / 100.0f),
                          name_ + "@" + std::to_string(step));
  pitched_[step] = clip;
  return clip;
}

std::size_t AudioClip::FrameCount() const {
  if (!chunk_) return 0;
  // Bytes to samples to frames: 17,640 bytes in stereo are 8,820 samples, or 4,410 frames, which
  // Length gives as 0.1 s at 44,100 Hz.
  return chunk_->alen / sizeof(std::int16_t) / static_cast<std::size_t>(std::max(1, Audio::DeviceChannels()));
}

float AudioClip::Length() const {
  return static_cast<float>(FrameCount()) / static_cast<float>(std::max(1, Audio::DeviceFrequency()));
}

}  // namespace engine
