#pragma once
// Named music players over the mixer's single music stream: each player has a playlist of tracks and plays,
// pauses, stops, skips to the next track and fades. Starting one player stops whichever other one was playing.
// When a track ends by itself the player goes on with the next (looping the list).
#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MusicPlayer {
 public:
  // The player of that name, made on first use.
  static MusicPlayer& Get(const std::string& name);
  // The player whose music is on, or nullptr.
  static MusicPlayer* Current();
  // Drops every player (tests, shutdown).
  static void ReleaseAll();

  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Appends a track; false, with a logged error, when it cannot be opened.
  bool AddTrack(const std::filesystem::path& file);
  std::size_t TrackCount() const { return tracks_.size(); }
  std::size_t CurrentTrack() const { return index_; }

  // Plays the current track from its start (fading in over fadeSeconds when positive).
  void Play(float fadeSeconds = 0);
  void Pause();
  void Resume();
  void Stop(float fadeSeconds = 0);
  void Next(float fadeSeconds = 0);
  bool IsPlaying() const;
  bool IsPaused() const;
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  const std::string& Name() const { return name_; }

 private:
  explicit MusicPlayer(std::string name) : name_(std::move(name)) {}
  static void OnMusicFinished();

  std::string name_;
  std::vector<Mix_Music*> tracks_;
  std::size_t index_ = 0;
  float volume_ = 1.0f;
  bool stopping_ = false;
};

}  // namespace engine
