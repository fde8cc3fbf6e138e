/*
 * Exercises the sound code on a real SDL mixer with the dummy driver, using tones made in memory
 * and silent WAV files written to a temporary folder. Clips feed AudioSource directly or are
 * registered by name with Sounds, while MusicPlayer streams its tracks from files. The fixture
 * opens the device before each test, and Tone depends on that, since it builds samples for the
 * device's own rate and channel count. The resampling test works on plain numbers and needs no
 * device.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Sounds.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A tone of `seconds` at the device's rate, interleaved for its channels.
std::vector<std::int16_t> Tone(float seconds, float hertz = 440) {
  int channels = Audio::DeviceChannels();
  auto frames = static_cast<std::size_t>(seconds * static_cast<float>(Audio::DeviceFrequency()));
  std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    // A peak of 8000 is about a quarter of the 16-bit range, so the value cannot overflow the
    // cast.
    auto value = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * hertz * static_cast<double>(i) / Audio::DeviceFrequency()));
    // Each channel gets the same value, side by side within the frame, as interleaved audio
    // requires.
    for (int c = 0; c < channels; ++c) samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = value;
  }
  return samples;
}

// A 16-bit PCM WAV file of silence.
void WriteWav(const std::string& path, float seconds) {
  const int rate = 22050;
  auto frames = static_cast<std::uint32_t>(seconds * rate);
  // One channel of 16-bit samples takes two bytes per frame. Three seconds at 22050 Hz make 66150
  // frames and 132300 bytes.
  std::uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
  // The format chunk holds its length of 16, then PCM, one channel, the frame rate, bytes per
  // second, bytes per frame and bits per sample.
  out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  out.write("data", 4); u32(dataBytes);
  std::vector<char> zeros(dataBytes, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class AudioTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the test body be skipped, so no test runs without a device.
  void SetUp() override { ASSERT_TRUE(Audio::Open()) << "the dummy audio driver should always open"; }
  void TearDown() override {
    // Named clips and music players are static and would outlast the test. They are released while
    // the mixer is still open, and the device is closed last.
    Sounds::Clear();
    MusicPlayer::ReleaseAll();
    Audio::Close();
  }
};

// The left channel rises by 10 per frame and the right falls by 10, so swapped or blended channels
// would show up in the numbers.
TEST(AudioResampleTest, PitchChangesLengthAndKeepsTheWaveform) {
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 100; ++i) {
    stereo.push_back(static_cast<std::int16_t>(i * 10));
    stereo.push_back(static_cast<std::int16_t>(-i * 10));
  }
  // 100 stereo frames at pitch 2 become 50 frames, which is 100 samples. Index 2 is the left
  // sample of frame 1.
  auto faster = AudioClip::Resample(stereo, 2, 2.0f);
  ASSERT_EQ(faster.size(), 100u);  // half the frames
  EXPECT_EQ(faster[2], 20);        // frame 1 is source frame 2
  EXPECT_EQ(faster[3], -20);
  auto slower = AudioClip::Resample(stereo, 2, 0.5f);
  ASSERT_EQ(slower.size(), 400u);
  // Frame 1 reads source position 0.5, between the left values 0 and 10.
  EXPECT_EQ(slower[2], 5);  // half way between frames 0 and 1
  EXPECT_EQ(AudioClip::Resample(stereo, 2, 0.0f), stereo);  // a pitch of 0 is ignored, not a division by zero
}

TEST_F(AudioTest, SourcePlaysStopsAndReportsPlayingOnTheRealMixer) {
  auto clip = AudioClip::FromSamples(Tone(2.0f), "tone");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 2.0f, 1e-3);
  AudioSource source;
  source.clip = clip;
  source.volume = 0.5f;
  source.Play();
  EXPECT_GE(source.Channel(), 0);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.pitch = 2.0f;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Playing at double pitch takes half the time, so the 2 s tone becomes 1 s.
  EXPECT_NEAR(clip->Resampled(2.0f)->Length(), 1.0f, 1e-3);
  EXPECT_EQ(clip->Resampled(2.0f), clip->Resampled(2.001f));  // cached per step of 0.01
  // At normal pitch the clip itself comes back, with no copy made.
  EXPECT_EQ(clip->Resampled(1.0f), clip);
}

TEST_F(AudioTest, ShortClipStopsPlayingByItself) {
  auto blip = AudioClip::FromSamples(Tone(0.02f), "blip");
  AudioSource source;
  source.clip = blip;
  source.Play();
  // The dummy driver mixes in real time on its own thread.
  for (int i = 0; i < 100 && source.IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The loop gives up after 100 naps of 20 ms, so a clip that never ends fails here after about
  // two seconds instead of hanging the test.
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, NamedSoundsPlayByNameLoopUntilStoppedAndStopAll) {
  Sounds::Register("UIClick", AudioClip::FromSamples(Tone(1.0f), "click"));
  Sounds::Register("Engine", AudioClip::FromSamples(Tone(0.1f), "engine"));
  EXPECT_TRUE(Sounds::Exists("UIClick"));
  EXPECT_FALSE(Sounds::Exists("Nope"));
  // Mixer channels count from 0, so -1 cannot be mistaken for one.
  EXPECT_EQ(Sounds::PlayOnce("Nope"), -1);
  int channel = Sounds::PlayOnce("UIClick");
  EXPECT_GE(channel, 0);
  // This is a loop handle, not a mixer channel: here 0 is the value that means nothing was
  // started.
  int loop = Sounds::PlayLooped("Engine");
  ASSERT_NE(loop, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // longer than the clip: still looping
  EXPECT_TRUE(Sounds::IsLoopPlaying(loop));
  Sounds::StopLoop(loop);
  EXPECT_FALSE(Sounds::IsLoopPlaying(loop));
  // The handle is dropped on purpose, leaving StopAll to find this loop without it.
  Sounds::PlayLooped("Engine");
  Sounds::StopAll();
  // The click lasts a second and only about a quarter of that has passed, so it is silent because
  // of StopAll and not because it ran out.
  EXPECT_FALSE(Mix_Playing(channel));
  // For channel -1 SDL_mixer returns the number of channels playing, so zero covers the loop as
  // well.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, PositionedSoundsPanTowardsTheirSideAndFadeWithDistance) {
  float pan = 0, loudness = 0;
  // The sound is 5 units to the right of the listener with a range of 20, so the loudness is 1 -
  // 5/20 = 0.75.
  Sounds::Spatialise({5, 0}, {0, 0}, 20, pan, loudness);
  EXPECT_GT(pan, 0);
  EXPECT_NEAR(loudness, 0.75f, 1e-5);
  // At 30 units it is beyond the range: loudness stops at 0 rather than going negative, and pan
  // stops at -1.
  Sounds::Spatialise({-30, 0}, {0, 0}, 20, pan, loudness);
  EXPECT_FLOAT_EQ(pan, -1);
  EXPECT_FLOAT_EQ(loudness, 0);
  Sounds::Register("Boom", AudioClip::FromSamples(Tone(0.5f), "boom"));
  Sounds::SetListener({0, 0});
  EXPECT_EQ(Sounds::PlayAt("Boom", {100, 0}), -1);  // out of earshot: not played at all
  EXPECT_GE(Sounds::PlayAt("Boom", {2, 0}), 0);
}

TEST_F(AudioTest, MusicPlayersPlayPauseSkipAndOnlyOnePlaysAtATime) {
  testing_support::TempDir dir("music");
  std::string a = (dir.Path() / "a.wav").string();
  std::string b = (dir.Path() / "b.wav").string();
  WriteWav(a, 3);
  WriteWav(b, 3);
  MusicPlayer& meta = MusicPlayer::Get("Meta");
  ASSERT_TRUE(meta.AddTrack(a));
  ASSERT_TRUE(meta.AddTrack(b));
  EXPECT_FALSE(meta.AddTrack((dir.Path() / "missing.ogg").string()));
  // Asking for the same name again gives the same player, with its tracks.
  EXPECT_EQ(&MusicPlayer::Get("Meta"), &meta);

  meta.Play();
  EXPECT_TRUE(meta.IsPlaying());
  meta.Pause();
  EXPECT_TRUE(meta.IsPaused());
  EXPECT_FALSE(meta.IsPlaying());
  meta.Resume();
  EXPECT_TRUE(meta.IsPlaying());
  meta.Next();
  EXPECT_EQ(meta.CurrentTrack(), 1u);
  meta.Next();
  EXPECT_EQ(meta.CurrentTrack(), 0u);  // the list loops

  MusicPlayer& core = MusicPlayer::Get("Core");
  // A file may be in the lists of two players.
  ASSERT_TRUE(core.AddTrack(b));
  core.Play(0.2f);
  EXPECT_EQ(MusicPlayer::Current(), &core);
  // Starting the core player ended the other one's playback, with no call on it.
  EXPECT_FALSE(meta.IsPlaying());
  core.Stop();
  EXPECT_FALSE(core.IsPlaying());
  // Stopping the current player leaves none current.
  EXPECT_EQ(MusicPlayer::Current(), nullptr);
}

}  // namespace
