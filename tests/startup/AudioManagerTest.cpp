/*
 * Drives the vibration, music and effects switches of the AudioManager and checks its answers
 * together with what reaches PlayerPrefs, MusicPlayer and Sounds. The fixture first prepares a
 * fresh installation and then tries to open the audio device; tests that need sound skip
 * themselves when that fails. Tones and the music track are generated, so no asset is needed.
 * Sounds and music players are reached through static calls and outlive a test, so both are
 * cleared by hand.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "StartupFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AudioManager.h"
#include "support/TempDir.h"

namespace {

using bb::AudioManager;

class AudioManagerTest : public StartupTest {
 protected:
  // The base class goes first because it empties PlayerPrefs; the switches of a manager made later
  // then start from their defaults.
  void SetUp() override {
    StartupTest::SetUp();
    audioOpen = engine::Audio::Open();
  }
  // Without the clearing, a tone registered by one test would still be found by the next.
  void TearDown() override {
    engine::Sounds::Clear();
    StartupTest::TearDown();
  }
  // A second of a quiet tone, registered under `name`.
  static void RegisterTone(const std::string& name) {
    // One second is as many frames as the device frequency, with one sample per channel in each
    // frame: 44100 Hz in stereo would give 88200 samples.
    int frames = engine::Audio::DeviceFrequency();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * engine::Audio::DeviceChannels()));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(800 * std::sin(i * 0.05));
    engine::Sounds::Register(name, engine::AudioClip::FromSamples(std::move(samples), name));
  }
  // A two-second WAV of a quiet tone, for a music track.
  std::filesystem::path WriteWav() {
    auto path = folder.Path() / "track.wav";
    // 44100 frames of 16-bit mono, so the sound data takes 88200 bytes.
    const std::uint32_t rate = 22050, frames = rate * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers copy the bytes in the host's order. WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // 88200 of data make 88236.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The format block: 16 bytes long, PCM, one channel, the sample rate, 44100 bytes a second, 2
    // bytes a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // The sine goes through a signed type first, because converting a negative floating-point
    // value straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(600 * std::sin(i * 0.06))));
    // The stream closes as the function returns, so the caller gets a complete file.
    return path;
  }
  bool audioOpen = false;
  testing_support::TempDir folder;
};

TEST_F(AudioManagerTest, FreshInstallHasEverySwitchOnAndAStoredOffIsRead) {
  AudioManager& fresh = AudioManager::EnsureExists();
  EXPECT_TRUE(fresh.VibrateOn());
  EXPECT_TRUE(fresh.MusicOn());
  EXPECT_TRUE(fresh.SfxOn());
  EXPECT_EQ(&AudioManager::EnsureExists(), &fresh);

  fresh.SetVibrateOn(false);
  fresh.SetSfxOn(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Sfx", -1), 0);
  engine::PlayerPrefs::Close();  // the values reached the disk
  // The old manager has to be gone before EnsureExists, or the same object would answer from
  // memory. The frame step in between lets the destruction take effect.
  engine::GameObject::Destroy(fresh.gameObject());
  app->Step();

  AudioManager& next = AudioManager::EnsureExists();
  EXPECT_FALSE(next.VibrateOn());
  // This switch was not touched, so it still has its default.
  EXPECT_TRUE(next.MusicOn());
  EXPECT_FALSE(next.SfxOn());

  // Erasing the store turns everything back on at the next start.
  engine::PlayerPrefs::DeleteAll();
  engine::GameObject::Destroy(next.gameObject());
  app->Step();
  EXPECT_TRUE(AudioManager::EnsureExists().VibrateOn());
  EXPECT_TRUE(AudioManager::EnsureExists().SfxOn());
}

TEST_F(AudioManagerTest, MusicOffStoresZeroStopsTheMusicAndOnDoesNotRestartIt) {
  if (!audioOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  ASSERT_TRUE(engine::MusicPlayer::Get("menu").AddTrack(WriteWav()));
  AudioManager& audio = AudioManager::EnsureExists();
  audio.PlayMusic("menu");
  EXPECT_EQ(audio.currentMusic(), "menu");
  EXPECT_TRUE(engine::MusicPlayer::Get("menu").IsPlaying());
  audio.SetMusicOn(false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
  EXPECT_FALSE(engine::MusicPlayer::Get("menu").IsPlaying());
  audio.SetMusicOn(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 1);
  // Switching on only stores the value; the music needs a new PlayMusic.
  EXPECT_FALSE(engine::MusicPlayer::Get("menu").IsPlaying());
  audio.PlayMusic("menu");
  EXPECT_TRUE(engine::MusicPlayer::Get("menu").IsPlaying());
  // TearDown clears only the sounds, so the music players are released here.
  engine::MusicPlayer::ReleaseAll();
}

TEST_F(AudioManagerTest, LoopedSoundsFollowTheEffectsSwitch) {
  if (!audioOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  RegisterTone("engine");
  AudioManager& audio = AudioManager::EnsureExists();
  EXPECT_TRUE(audio.HasSound("engine"));
  EXPECT_FALSE(audio.HasSound("nothing"));

  audio.PlaySoundLooped("engine");
  // An assertion, because at() below throws when the entry is missing.
  ASSERT_EQ(audio.LoopingSounds().count("engine"), 1u);
  int instance = audio.LoopingSounds().at("engine");
  EXPECT_TRUE(engine::Sounds::IsLoopPlaying(instance));
  audio.PlaySoundLooped("engine");  // already playing: the same instance
  EXPECT_EQ(audio.LoopingSounds().at("engine"), instance);
  audio.StopSoundLooped("engine");
  EXPECT_FALSE(engine::Sounds::IsLoopPlaying(instance));
  EXPECT_EQ(audio.LoopingSounds().count("engine"), 0u);

  // With effects off, StopSoundLooped leaves the kept instance alone; switching off stopped everything.
  audio.PlaySoundLooped("engine");
  instance = audio.LoopingSounds().at("engine");
  audio.SetSfxOn(false);
  audio.StopSoundLooped("engine");
  EXPECT_EQ(audio.LoopingSounds().count("engine"), 1u);
  // With effects off this call leaves the kept entry and its instance number as they were.
  audio.PlaySoundLooped("engine");
  EXPECT_EQ(audio.LoopingSounds().at("engine"), instance);
  // No expectation follows: with effects off, a known name and an empty one must both simply
  // return.
  audio.PlaySound("engine");
  audio.PlaySound("");
}

}  // namespace
