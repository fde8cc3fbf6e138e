#pragma once
// The player's three feedback switches (vibration, music, sound effects), kept in the store under
// "Vibrate", "Music" and "Sfx" (1 on, 0 off; a missing key means on), and a small facade for named music
// and sound effects that respects them. One instance for the app run, on an object kept across scene loads
// that a reload destroys (the start-up makes a new one). Frame thread only.
#include <map>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Vec.h"

namespace bb {

class AudioManager : public engine::SingletonComponent<AudioManager> {
 public:
  static constexpr const char* VibrateKey = "Vibrate";
  static constexpr const char* MusicKey = "Music";
  static constexpr const char* SfxKey = "Sfx";
  static constexpr float MusicFadeSeconds = 0.5f;
  static constexpr bool ServiceReady = true;
  static constexpr bool DestroyOnReload = true;

  // The live manager, creating its object ("AudioManager") when there is none.
  static AudioManager& EnsureExists();

  void Awake() override;

  bool VibrateOn() const { return vibrateOn; }
  bool MusicOn() const { return musicOn; }
  bool SfxOn() const { return sfxOn; }
  // Each stores its switch and flushes the store. Music off stops all music with a fade; sound off stops
  // every effect. Switching back on restarts nothing.
  void SetVibrateOn(bool on);
  void SetMusicOn(bool on);
  void SetSfxOn(bool on);

  // Remembers the id; when music is on, advances the music player of that name to its next track and plays.
  void PlayMusic(const std::string& id);
  void StopMusic(const std::string& id);
  void StopAllMusic();
  // Effects play only when the id is not empty and sound is on.
  void PlaySound(const std::string& id);
  void PlaySound3D(const std::string& id, engine::Vec2 position);
  void PlaySoundLooped(const std::string& id);
  void StopSoundLooped(const std::string& id);
  void StopAllSfx();
  bool HasSound(const std::string& id) const;
  // An advertisement takes the screen: the current music pauses, and plays again once it is gone.
  void OnStartPlayingAd(const std::string& placement, const std::string& networkName);
  void OnAdShown(const std::string& placement, const std::string& networkName);

  const std::string& currentMusic() const { return currentMusicId; }
  // The looped instances started here, by sound name.
  const std::map<std::string, int>& LoopingSounds() const { return loopingSounds; }

 private:
  bool vibrateOn = true;
  bool musicOn = true;
  bool sfxOn = true;
  std::string currentMusicId;
  std::map<std::string, int> loopingSounds;
};

}  // namespace bb
