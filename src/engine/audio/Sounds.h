#pragma once
// Named sound effects: registered clips looked up by name and played once, at a world position (panned and
// attenuated against the listener), or as looped instances that are stopped by their id. Frame thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vec.h"

namespace engine {

class Sounds {
 public:
  struct Settings {
    float volume = 1.0f;
    float pitch = 1.0f;
    float maxDistance = 20.0f;  // world units at which a positioned sound falls silent
  };

  static void Register(const std::string& name, std::shared_ptr<AudioClip> clip, Settings settings);
  static void Register(const std::string& name, std::shared_ptr<AudioClip> clip) {
    Register(name, std::move(clip), Settings{});
  }
  static std::shared_ptr<AudioClip> Find(const std::string& name);
  static bool Exists(const std::string& name) { return Find(name) != nullptr; }

  // Each returns the mixer channel, or -1 (unknown name, no device, no free channel).
  static int PlayOnce(const std::string& name, float volumeScale = 1.0f);
  static int PlayAt(const std::string& name, Vec2 position, float volumeScale = 1.0f);
  // A looped instance: its id for StopLoop, 0 when it could not start.
  static int PlayLooped(const std::string& name, float volumeScale = 1.0f);
  static void StopLoop(int instance);
  static bool IsLoopPlaying(int instance);
  // Stops every sound started here (not the music).
  static void StopAll();
  static void Clear();

  // The point positioned sounds are heard from (the camera).
  static void SetListener(Vec2 position);
  // Left/right balance (-1..1) and loudness (0..1) of a sound at `position` heard from `listener`.
  static void Spatialise(Vec2 position, Vec2 listener, float maxDistance, float& pan, float& loudness);
};

}  // namespace engine
