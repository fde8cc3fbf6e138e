// The synthesiser's loop-safe building blocks, the effects' levels and the music's seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Synth.h"
#include "Wav.h"
#include "support/TempDir.h"

namespace sound {
namespace {

Buffer Repeat(const Buffer& b, int times) {
  Buffer out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Compares all of a with the stretch of b that begins at offset, so b must hold at least offset +
// a.size() samples. The callers use offset to pick one repetition out of a longer buffer.
double MaxDifference(const Buffer& a, const Buffer& b, size_t offset) {
  double worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, static_cast<double>(std::fabs(a[i] - b[offset + i])));
  return worst;
}

TEST(SynthTest, ToneCrossingTheEndOfALoopFoldsBackToTheStart) {
  Tone tone;
  tone.wave = Wave::Saw;
  // Starting at 0.95 s and lasting 0.1 s, the tone runs to 1.05 s, so its last 0.05 s falls
  // outside a one-second loop. The open buffer is two seconds long to hold that part unfolded.
  tone.start = 0.95;
  tone.duration = 0.1;
  tone.from = 300;
  tone.to = 150;
  Buffer loop = Silence(1.0);
  Add(loop, tone, true);
  Buffer open = Silence(2.0);
  Add(open, tone, false);

  ASSERT_EQ(loop.size(), static_cast<size_t>(kRate));
  const size_t cut = static_cast<size_t>(kRate);
  for (size_t i = 0; i < cut; ++i) {
    // The window at the start of the loop is wider than the 0.05 s spill. There the loop must
    // equal what the open buffer holds just past one second; everywhere else the two must agree at
    // the same index.
    const float expected = i < static_cast<size_t>(0.1 * kRate) ? open[cut + i] : open[i];
    ASSERT_FLOAT_EQ(loop[i], expected) << "sample " << i;
  }
}

// A circular filter or echo must give what the same loop gives after it has been playing for a while:
// the third repetition of the plain effect over three copies.
TEST(SynthTest, CircularFiltersAndEchoMatchTheLoopsSteadyState) {
  Buffer loop = Silence(0.5);
  Noise noise(5);
  // Bursts of 300 noise samples every 2000 leave gaps in which the filters' and echo's tails show.
  // The second loop condition keeps the last burst inside the buffer.
  for (size_t i = 0; i < loop.size(); i += 2000) {
    for (size_t k = 0; k < 300 && i + k < loop.size(); ++k) loop[i + k] = noise.Next();
  }
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing.
    void (*circular)(Buffer&);
    void (*plain)(Buffer&);
  };
  const Case cases[] = {
      {"low-pass", [](Buffer& b) { LowPass(b, 500, true); }, [](Buffer& b) { LowPass(b, 500); }},
      {"high-pass", [](Buffer& b) { HighPass(b, 200, true); }, [](Buffer& b) { HighPass(b, 200); }},
      {"echo", [](Buffer& b) { Echo(b, 0.2, 0.4, 0.5, true); }, [](Buffer& b) { Echo(b, 0.2, 0.4, 0.5); }},
  };
  for (const Case& c : cases) {
    Buffer circular = loop;
    c.circular(circular);
    // The echo's tail takes a few rounds to settle: repeat enough times for 0.4^n to vanish.
    Buffer plain = Repeat(loop, 12);
    c.plain(plain);
    // Offset 11 * size selects the last of the twelve copies, the one with the most history before
    // it. By then a 0.4 feedback has shrunk to about 0.4^11 = 0.00004, well under the 0.001
    // tolerance.
    EXPECT_LT(MaxDifference(circular, plain, loop.size() * 11), 1e-3) << c.name;
  }
}

TEST(SynthTest, MusicLoopsAreLongWholeBarsWithoutAClickAtTheSeam) {
  for (const Song& song : {MenuMusic(), MatchMusic()}) {
    SCOPED_TRACE(song.name);
    ASSERT_EQ(song.left.size(), song.right.size());
    const double seconds = Seconds(song.left);
    EXPECT_GE(seconds, 30.0);
    // Four beats to a bar: 16 bars at 120 bpm would be 16 * 4 * 60 / 120 = 32 seconds. The length
    // may be off by one sample at most, so that repeats stay on the beat.
    EXPECT_NEAR(seconds, song.bars * 4 * 60.0 / song.bpm, 1.0 / kRate);
    EXPECT_LE(std::max(Peak(song.left), Peak(song.right)), 0.9);
    for (const Buffer* channel : {&song.left, &song.right}) {
      const Buffer& x = *channel;
      std::vector<double> steps;
      for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
      std::sort(steps.begin(), steps.end());
      // This is the 99.9th percentile of the steps between neighbouring samples: of 2000 sorted
      // steps it takes index 1998, leaving one above it. Measuring the seam against the song's own
      // steps allows for bright or loud material, while a few extreme steps cannot loosen the
      // limit.
      const double typical = steps[steps.size() * 999 / 1000];
      const double seam = std::fabs(x.front() - x.back());
      EXPECT_LE(seam, typical) << "the jump from the last sample to the first is a click";
    }
  }
}

// Playing the loop back to back must sound exactly like the song going on: the middle of three repeats
// written out in one piece is the single loop, tails, echoes and all.
TEST(SynthTest, MusicLoopPlayedBackToBackIsTheSongGoingOn) {
  const std::pair<Song, Song> songs[] = {{MenuMusic(1), MenuMusic(3)}, {MatchMusic(1), MatchMusic(3)}};
  for (const auto& [once, thrice] : songs) {
    SCOPED_TRACE(once.name);
    const size_t n = once.left.size();
    // Besides checking the length, this keeps the comparisons below in range, as they read samples
    // n to 2n - 1. That middle repeat has a copy before it to supply ringing tails, as a looping
    // player would.
    ASSERT_EQ(thrice.left.size(), 3 * n);
    EXPECT_LT(MaxDifference(once.left, thrice.left, n), 2e-3);
    EXPECT_LT(MaxDifference(once.right, thrice.right, n), 2e-3);
  }
}

TEST(SynthTest, EffectsAreNamedOnceAudibleUnclippedShortAndRepeatable) {
  const auto effects = AllEffects();
  const auto again = AllEffects();
  // Must be fatal, because the loop indexes the second run by the first run's positions.
  ASSERT_EQ(effects.size(), again.size());
  std::set<std::string> names;
  for (size_t i = 0; i < effects.size(); ++i) {
    const Effect& e = effects[i];
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(names.insert(e.name).second) << "name used twice";
    EXPECT_GE(Peak(e.samples), 0.3);
    EXPECT_LE(Peak(e.samples), 0.9);
    EXPECT_LE(Seconds(e.samples), 2.0);
    // Exact float equality is intended: any noise in an effect has to come out the same on every
    // call.
    EXPECT_EQ(e.samples, again[i].samples) << "two runs differ";
    // Effects start at once and end silent, so they neither lag nor pop.
    EXPECT_LT(std::fabs(e.samples.back()), 0.01);
  }
  // Only presence is required here, so adding effects does not break the test, but renaming or
  // removing a listed one does.
  for (const char* needed : {"ShotShotgun", "ShotRifle", "ShotSniper", "DryClick", "Explosion", "Hurt", "Jump",
                             "Land", "Footstep1", "Footstep2", "Footstep3", "PowerUp", "Pickup", "UIClick",
                             "UIConfirm", "UIBack", "UIBoop", "UICollect", "UINewCharacter", "UIFloaterArrive",
                             "Bling", "Dig", "Coin", "CountdownBeep", "CountdownGo"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

TEST(WavTest, WritesA16BitHeaderAndClampsOutOfRangeSamples) {
  testing_support::TempDir dir("bb-wav");
  const auto file = dir.Path() / "t.wav";
  const Buffer left = {0.0f, 1.5f, -1.5f, 0.5f};
  const Buffer right = {0.25f, 0.0f, 0.0f, -0.25f};
  WriteWav(file, left, &right);

  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator stop the line from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then 4 frames of 2 channels at 2 bytes each, makes 60 bytes. This is fatal
  // since the readers below index without bounds checks.
  ASSERT_EQ(bytes.size(), 44u + 4 * 2 * 2);
  // Values are put together low byte first, as WAV stores them, so the test does not depend on the
  // host's byte order.
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
  auto s16 = [&](size_t at) { return static_cast<int16_t>(u16(at)); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out its own field and the tag before it: 60 - 8 = 52.
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(u16(22), 2);                  // channels
  EXPECT_EQ(u32(24), static_cast<uint32_t>(kRate));
  EXPECT_EQ(u32(28), static_cast<uint32_t>(kRate * 4));  // bytes per second
  EXPECT_EQ(u16(34), 16);                 // bits
  EXPECT_EQ(u32(40), 16u);                // data bytes
  // Samples are interleaved left then right, 4 bytes a frame, so the left sample of frame 1 sits
  // at 44 + 4 and the right sample of frame 0 at 44 + 2.
  EXPECT_EQ(s16(44 + 4), 32767);          // left 1.5 clamped
  EXPECT_EQ(s16(44 + 8), -32767);         // left -1.5 clamped
  // 0.25 * 32767 is 8191.75, so this also pins rounding to nearest; truncation would give 8191.
  EXPECT_EQ(s16(44 + 2), 8192);           // right 0.25

  const Buffer shorter = {0.0f};
  // Channels of unequal length, here 4 samples against 1, must be refused with an exception.
  EXPECT_THROW(WriteWav(file, left, &shorter), std::invalid_argument);
}

}  // namespace
}  // namespace sound
