/*
 * Turns registered names into sounds on mixer channels. The one-shot, positioned and looped calls
 * all go through Start, which looks up the entry, plays it on a channel and sets volume and
 * balance. The calls share one function-local state object. The mixer reuses channel numbers, so a
 * channel is remembered together with its chunk and halted only while it still plays that chunk.
 */
#include "engine/audio/Sounds.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct Entry {
  std::shared_ptr<AudioClip> clip;
  Sounds::Settings settings;
};

struct Loop {
  int channel;
  Mix_Chunk* chunk;
};

struct State {
  std::unordered_map<std::string, Entry> entries;
  std::unordered_map<int, Loop> loops;
  std::vector<std::pair<int, Mix_Chunk*>> started;
  int nextLoop = 1;
  Vec2 listener;
};

State& S() {
  static State state;
  return state;
}

int Start(const std::string& name, float volumeScale, bool looped, float pan) {
  auto found = S().entries.find(name);
  if (found == S().entries.end()) {
    Log::Warning("Audio", "no sound named {}", name);
    return -1;
  }
  if (!Audio::IsOpen()) return -1;
  auto pitched = found->second.clip->Resampled(found->second.settings.pitch);
  int channel = Mix_PlayChannel(-1, pitched->Chunk(), looped ? -1 : 0);
  if (channel < 0) return -1;
  float level = std::clamp(found->second.settings.volume * volumeScale, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(level * MIX_MAX_VOLUME));
  // Only the far side is lowered: pan 0.5 gives left 127 and right 255, and pan 0 gives 255 on
  // both.
  Mix_SetPanning(channel, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - pan)),
                 static_cast<Uint8>(255 * std::min(1.0f, 1.0f + pan)));
  auto& started = S().started;
  // The mixer has handed out this channel anew, so an older record for it is stale; dropping it
  // keeps one record per channel.
  started.erase(std::remove_if(started.begin(), started.end(),
                               [channel](const auto& entry) { return entry.first == channel; }),
                started.end());
  started.emplace_back(channel, pitched->Chunk());
  return channel;
}

// Mix_GetChunk still reports the last chunk after a channel has ended, so Mix_Playing has to be
// checked as well.
bool StillPlays(int channel, Mix_Chunk* chunk) {
  return Audio::IsOpen() && channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

}  // namespace

void Sounds::Register(const std::string& name, std::shared_ptr<AudioClip> clip, Settings settings) {
  if (!clip) return;
  S().entries[name] = {std::move(clip), settings};
}

std::shared_ptr<AudioClip> Sounds::Find(const std::string& name) {
  auto found = S().entries.find(name);
  return found == S().entries.end() ? nullptr : found->second.clip;
}

int Sounds::PlayOnce(const std::string& name, float volumeScale) { return Start(name, volumeScale, false, 0); }

int Sounds::PlayAt(const std::string& name, Vec2 position, float volumeScale) {
  auto found = S().entries.find(name);
  float maxDistance = found == S().entries.end() ? 1.0f : found->second.settings.maxDistance;
  float pan = 0;
  float loudness = 1;
  Spatialise(position, S().listener, maxDistance, pan, loudness);
  // Out of earshot: returning before Start keeps a silent sound from taking a channel.
  if (loudness <= 0) return -1;
  return Start(name, volumeScale * loudness, false, pan);
}

int Sounds::PlayLooped(const std::string& name, float volumeScale) {
  int channel = Start(name, volumeScale, true, 0);
  if (channel < 0) return 0;
  // Ids count up from 1, which leaves 0 free to mean failure.
  int id = S().nextLoop++;
  S().loops[id] = {channel, Mix_GetChunk(channel)};
  return id;
}

void Sounds::StopLoop(int instance) {
  auto found = S().loops.find(instance);
  if (found == S().loops.end()) return;
  if (StillPlays(found->second.channel, found->second.chunk)) Mix_HaltChannel(found->second.channel);
  S().loops.erase(found);
}

bool Sounds::IsLoopPlaying(int instance) {
  auto found = S().loops.find(instance);
  return found != S().loops.end() && StillPlays(found->second.channel, found->second.chunk);
}

void Sounds::StopAll() {
  for (auto& [channel, chunk] : S().started)
    if (StillPlays(channel, chunk)) Mix_HaltChannel(channel);
  S().started.clear();
  S().loops.clear();
}

void Sounds::Clear() {
  StopAll();
  S().entries.clear();
}

void Sounds::SetListener(Vec2 position) { S().listener = position; }

void Sounds::Spatialise(Vec2 position, Vec2 listener, float maxDistance, float& pan, float& loudness) {
  Vec2 offset = position - listener;
  float distance = offset.Length();
  loudness = maxDistance > 0 ? std::clamp(1.0f - distance / maxDistance, 0.0f, 1.0f) : 1.0f;
  pan = maxDistance > 0 ? std::clamp(offset.x / maxDistance * 2.0f, -1.0f, 1.0f) : 0.0f;
}

}  // namespace engine
