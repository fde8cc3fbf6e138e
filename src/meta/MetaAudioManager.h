#pragma once
// The app-wide music and effect player of the menus and the match: one music player (the menu's music or
// the match's) and one effects player, on which a new effect cuts off the one before. It honours the
// player's switches kept by AudioManager: with music off no music starts, with sound off no effect plays
// (and one still playing stops). The first manager made becomes `instance()` and is kept across scene loads;
// any later one (a menu scene built again) destroys itself at once, so the music runs on uninterrupted.
// Frame thread only.
//
// What it plays comes from the resource "MetaAudio" (assets/data/MetaAudio.json):
//   {"metaMusic": "music/MenuMusic.ogg", "coreMusic": "music/MatchMusic.ogg",
//    "clips": [{"audioClipType": "UIClick", "clip": "sounds/UIClick.wav", "volume": 0.7}, ...]}
// Music and clips are resource names below assets/; volumes are 0..1.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "meta/AudioClipType.h"

namespace bb {

class AudioDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One effect: its type, its sound (null when it could not be loaded, or without an audio device) and volume.
struct MetaAudioClip {
  AudioClipType audioClipType = AudioClipType::UIClick;
  std::shared_ptr<engine::AudioClip> clip;
  float volume = 1.0f;
};

// The authored content of the resource "MetaAudio", before the sounds are loaded.
struct MetaAudioContent {
  struct Clip {
    AudioClipType audioClipType = AudioClipType::UIClick;
    std::string clip;  // resource name of the sound file
    float volume = 1.0f;
  };
  std::string metaMusic;  // resource name of the menu music
  std::string coreMusic;  // resource name of the match music
  std::vector<Clip> clips;

  // Raises AudioDataError naming the entry at fault (an unknown type, a missing file name, a volume
  // outside 0..1).
  static MetaAudioContent Parse(std::string_view text, std::string_view source = "MetaAudio");
};

class MetaAudioManager : public engine::Component {
 public:
  // The live manager, or nullptr.
  static MetaAudioManager* instance();
  // The live manager; when there is none, makes one on a new object ("MetaAudioManager") with the content
  // of the resource "MetaAudio" (raises AudioDataError when it is missing or malformed).
  static MetaAudioManager& EnsureExists();

  // Resource names of the two music loops; empty means none (asking for it stops the music).
  std::string metaMusic;
  std::string coreMusic;
  std::vector<MetaAudioClip> clips;

  // Takes the content's music and loads its clips (a clip whose file cannot be read stays null, logged).
  void Apply(const MetaAudioContent& content);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Plays the first clip of that type once, cutting off the effect before; nothing when there is no clip
  // of that type or sound is off.
  void PlaySFX(AudioClipType type);
  // Switch the music to the menu's or the match's loop. Asking for the loop that is already playing leaves
  // it playing; with music off only the choice is kept, and the next request plays it.
  void PlayMetaMusic();
  void PlayCoreMusic();
  void StopMusic();
  void StopSFX();

  // The loop the music player holds (empty when none), and whether it is heard.
  const std::string& musicClip() const { return musicClip_; }
  bool IsMusicPlaying() const;
  const engine::AudioSource& sfxSource() const { return sfxSource_; }

 private:
  void PlayMusic(const std::string& music);

  std::string musicClip_;
  engine::AudioSource sfxSource_;
};

}  // namespace bb
