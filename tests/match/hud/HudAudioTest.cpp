// The HUD's sounds on SDL's dummy audio device: which clip each request plays, the kill sound's pitch, and
// silence with sound effects switched off.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/hud/HudAudio.h"
#include "services/AudioManager.h"
#include "support/FastAppTest.h"

namespace bb {
namespace {

class HudAudioTest : public FastAppTest {
 protected:
  void SetUp() override {
    FastAppTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    if (!engine::Audio::Open()) GTEST_SKIP() << "no audio device";
    audio_ = &engine::GameObject::Create("HudAudio").AddComponent<HudAudio>();
  }
  HudAudio* audio_ = nullptr;
};

TEST_F(HudAudioTest, ShippedClipsPlayOnTheirSourcesWithTheChainsPitch) {
  ASSERT_EQ(audio_->countDownSFX.size(), 4u);
  for (const auto& clip : audio_->countDownSFX) ASSERT_TRUE(clip);
  ASSERT_TRUE(audio_->killSFX);
  ASSERT_TRUE(audio_->dieSFX);
  EXPECT_NE(audio_->countDownSFX[0], audio_->countDownSFX[1]) << "the fight has a sound of its own";

  audio_->Play({HudSound::Kind::Countdown, 3, 1});
  EXPECT_EQ(audio_->mainAus.clip, audio_->countDownSFX[3]);
  EXPECT_TRUE(audio_->mainAus.IsPlaying());
  audio_->Play({HudSound::Kind::Countdown, 0, 1});
  EXPECT_EQ(audio_->mainAus.clip, audio_->countDownSFX[0]);

  // A longer countdown than the clips: its early numbers are silent, the one playing goes on.
  audio_->Play({HudSound::Kind::Countdown, 7, 1});
  EXPECT_EQ(audio_->mainAus.clip, audio_->countDownSFX[0]);
  EXPECT_TRUE(audio_->mainAus.IsPlaying());

  audio_->Play({HudSound::Kind::Kill, 0, 1.45f});
  EXPECT_TRUE(audio_->killAus.IsPlaying());
  EXPECT_FLOAT_EQ(audio_->killAus.pitch, 1.45f);
  EXPECT_TRUE(audio_->mainAus.IsPlaying()) << "the kill sound has its own source";

  audio_->Play({HudSound::Kind::Die, 0, 1});
  EXPECT_EQ(audio_->mainAus.clip, audio_->dieSFX);
  EXPECT_TRUE(audio_->mainAus.IsPlaying());
}

TEST_F(HudAudioTest, NothingPlaysWithSoundEffectsOff) {
  AudioManager::EnsureExists().SetSfxOn(false);
  audio_->Play({HudSound::Kind::Countdown, 1, 1});
  audio_->Play({HudSound::Kind::Kill, 0, 1.2f});
  EXPECT_FALSE(audio_->mainAus.IsPlaying());
  EXPECT_FALSE(audio_->killAus.IsPlaying());
  AudioManager::EnsureExists().SetSfxOn(true);
}

}  // namespace
}  // namespace bb
