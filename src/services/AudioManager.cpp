/*
 * Keeps the player's vibration, music and sound switches in memory and in the preferences, and
 * gates playback on them. Awake loads the switches; each setter updates the member, writes and
 * saves the preference, then silences what has been switched off. Music requests go to the player
 * named by the id, and effects to the shared sound layer. Loops are also tracked by name, so that
 * a repeated request doesn't stack a second instance.
 */
#include "services/AudioManager.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsBool.h"

namespace bb {
namespace {

void Store(const char* key, bool on) {
  engine::PlayerPrefsBool::Set(key, on);
  engine::PlayerPrefs::Save();
}

}  // namespace

AudioManager& AudioManager::EnsureExists() {
  if (AudioManager* existing = Instance()) return *existing;
  engine::GameObject& object = engine::GameObject::Create("AudioManager");
  auto& persistent = object.AddComponent<engine::PersistentObject>();
  if (DestroyOnReload) persistent.SetDestroyOnReload();
  return object.AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  vibrateOn = engine::PlayerPrefsBool::Get(VibrateKey, true);
  musicOn = engine::PlayerPrefsBool::Get(MusicKey, true);
  sfxOn = engine::PlayerPrefsBool::Get(SfxKey, true);
}

void AudioManager::SetVibrateOn(bool on) {
  vibrateOn = on;
  Store(VibrateKey, on);
}

void AudioManager::SetMusicOn(bool on) {
  musicOn = on;
  Store(MusicKey, on);
  // Stopping comes after the switch is down, so a later PlayMusic only records its id.
  if (!on) StopAllMusic();
}

void AudioManager::SetSfxOn(bool on) {
  sfxOn = on;
  Store(SfxKey, on);
  if (!on) StopAllSfx();
}

void AudioManager::PlayMusic(const std::string& id) {
  // Recorded even while music is off, because the advertisement handlers pick their player by this
  // id.
  currentMusicId = id;
  if (musicOn) engine::MusicPlayer::Get(id).Next();
}

void AudioManager::StopMusic(const std::string& id) { engine::MusicPlayer::Get(id).Stop(); }

void AudioManager::StopAllMusic() {
  // The mixer has one music stream, so at most one player plays.
  if (engine::MusicPlayer* playing = engine::MusicPlayer::Current()) playing->Stop(MusicFadeSeconds);
}

void AudioManager::PlaySound(const std::string& id) {
  if (!id.empty() && sfxOn) engine::Sounds::PlayOnce(id);
}

void AudioManager::PlaySound3D(const std::string& id, engine::Vec2 position) {
  if (!id.empty() && sfxOn) engine::Sounds::PlayAt(id, position);
}

void AudioManager::PlaySoundLooped(const std::string& id) {
  if (id.empty() || !sfxOn) return;
  auto kept = loopingSounds.find(id);
  // An entry can outlive its loop, for example after StopAllSfx, which leaves the map alone. Only
  // a loop that still plays blocks a new start.
  if (kept != loopingSounds.end() && engine::Sounds::IsLoopPlaying(kept->second)) return;
  int instance = engine::Sounds::PlayLooped(id);
  // Instance 0 means nothing was started, so a stale entry goes too and the map keeps no dead
  // number.
  if (instance == 0) {
    if (kept != loopingSounds.end()) loopingSounds.erase(kept);
    return;
  }
  loopingSounds[id] = instance;
}

void AudioManager::StopSoundLooped(const std::string& id) {
  // With sound off, SetSfxOn has already stopped the effects. The entry left behind is replaced by
  // the next PlaySoundLooped that starts.
  if (id.empty() || !sfxOn) return;
  auto kept = loopingSounds.find(id);
  if (kept == loopingSounds.end()) return;
  engine::Sounds::StopLoop(kept->second);
  loopingSounds.erase(kept);
}

void AudioManager::StopAllSfx() { engine::Sounds::StopAll(); }

bool AudioManager::HasSound(const std::string& id) const { return engine::Sounds::Exists(id); }

void AudioManager::OnStartPlayingAd(const std::string&, const std::string&) {
  // The music layer pauses at once; it has no paused fade.
  if (musicOn && !currentMusicId.empty()) engine::MusicPlayer::Get(currentMusicId).Pause();
}

void AudioManager::OnAdShown(const std::string&, const std::string&) {
  if (!musicOn || currentMusicId.empty()) return;
  engine::MusicPlayer& player = engine::MusicPlayer::Get(currentMusicId);
  // Only a paused player can be resumed where it was; one that isn't paused is told to play
  // instead.
  if (player.IsPaused()) {
    player.Resume();
  } else {
    player.Play();
  }
}

}  // namespace bb
