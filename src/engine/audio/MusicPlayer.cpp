/*
 * Runs named playlists over the mixer's single music stream. `current` marks the player that holds
 * the stream, and the other players' Pause, Resume and Stop do nothing. Play starts one track
 * without looping and hooks its end; OnMusicFinished then posts a call to Next, which advances the
 * index and calls Play again.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/ExecuteInMainThread.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<MusicPlayer>>& Players() {
  static std::map<std::string, std::unique_ptr<MusicPlayer>> players;
  return players;
}

MusicPlayer* current = nullptr;

}  // namespace

MusicPlayer& MusicPlayer::Get(const std::string& name) {
  auto& players = Players();
  auto found = players.find(name);
  if (found == players.end()) found = players.emplace(name, std::unique_ptr<MusicPlayer>(new MusicPlayer(name))).first;
  return *found->second;
}

MusicPlayer* MusicPlayer::Current() { return current; }

void MusicPlayer::ReleaseAll() {
  if (Audio::IsOpen()) {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
  }
  // Cleared before the players go, so their destructors skip the halt and only free their tracks.
  current = nullptr;
  Players().clear();
}

MusicPlayer::~MusicPlayer() {
  if (current == this && Audio::IsOpen()) {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    current = nullptr;
  }
  for (Mix_Music* track : tracks_) Mix_FreeMusic(track);
}

bool MusicPlayer::AddTrack(const std::filesystem::path& file) {
  if (!Audio::IsOpen()) {
    Log::Error("Audio", "cannot open music {}: the audio device is not open", file.string());
    return false;
  }
  Mix_Music* music = Mix_LoadMUS(file.string().c_str());
  if (!music) {
    Log::Error("Audio", "cannot open music {}: {}", file.string(), Mix_GetError());
    return false;
  }
  tracks_.push_back(music);
  return true;
}

void MusicPlayer::OnMusicFinished() {
  // The mixer calls this on its audio thread; the player moves on in the frame thread.
  ExecuteInMainThread::Post([] {
    // Read when the posted call runs, not when the track ended, because another player may have
    // taken over or been released in between.
    MusicPlayer* player = current;
    if (!player || player->stopping_) return;
    // If music is already playing again, a newer Play has overtaken this notice and advancing
    // would skip a track.
    if (!Mix_PlayingMusic()) player->Next();
  });
}

void MusicPlayer::Play(float fadeSeconds) {
  if (tracks_.empty() || !Audio::IsOpen()) return;
  if (current && current != this) current->stopping_ = true;
  // Halting music also fires the finished hook, so it is removed first; otherwise this switch
  // would count as a track ending and move the playlist on.
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  current = this;
  stopping_ = false;
  Mix_VolumeMusic(static_cast<int>(volume_ * MIX_MAX_VOLUME));
  int ms = static_cast<int>(fadeSeconds * 1000);
  // A fade under one millisecond truncates to 0 and starts the track at once.
  int result = ms > 0 ? Mix_FadeInMusic(tracks_[index_], 0, ms) : Mix_PlayMusic(tracks_[index_], 0);
  if (result != 0) {
    Log::Error("Audio", "music player {} cannot play track {}: {}", name_, index_, Mix_GetError());
    return;
  }
  // Set only after a successful start, so a track that fails to play does not advance the list.
  Mix_HookMusicFinished(&MusicPlayer::OnMusicFinished);
}

void MusicPlayer::Pause() {
  if (current == this && Audio::IsOpen()) Mix_PauseMusic();
}

void MusicPlayer::Resume() {
  if (current == this && Audio::IsOpen()) Mix_ResumeMusic();
}

void MusicPlayer::Stop(float fadeSeconds) {
  if (current != this || !Audio::IsOpen()) return;
  // Keeps the end of a fade-out from starting the next track. During the fade this player stays
  // current, though IsPlaying already returns false.
  stopping_ = true;
  int ms = static_cast<int>(fadeSeconds * 1000);
  if (ms > 0) {
    Mix_FadeOutMusic(ms);
  } else {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    current = nullptr;
  }
}

void MusicPlayer::Next(float fadeSeconds) {
  if (tracks_.empty()) return;
  // Wraps at the end: with three tracks index 2 goes to 0, and a single track repeats.
  index_ = (index_ + 1) % tracks_.size();
  Play(fadeSeconds);
}

bool MusicPlayer::IsPlaying() const {
  return current == this && Audio::IsOpen() && Mix_PlayingMusic() && !Mix_PausedMusic() && !stopping_;
}

bool MusicPlayer::IsPaused() const { return current == this && Audio::IsOpen() && Mix_PausedMusic(); }

// The level is kept even when another player holds the stream; Play applies it when this one
// starts.
void MusicPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (current == this && Audio::IsOpen()) Mix_VolumeMusic(static_cast<int>(volume_ * MIX_MAX_VOLUME));
}

}  // namespace engine
