/*
 * Checks the sound catalogue named MetaAudio and the manager that plays from it. Text is parsed
 * into a list of typed clips and two music loops, and the manager holds the loaded sounds that the
 * effect and music calls pick from. The on/off switches sit in a separate settings object, so the
 * tests flip them there and watch the manager react. Playback checks depend on the fixture's
 * attempt to open audio; without a device they are skipped, while parsing and lifetime checks
 * still run.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/MetaAudioManager.h"
#include "services/AudioManager.h"
#include "support/FastAppTest.h"

namespace {

using bb::AudioClipType;
using bb::AudioDataError;
using bb::MetaAudioContent;
using bb::MetaAudioManager;

// A missing resource marks the test failed but does not stop it: callers then get empty content
// instead of a dereferenced empty optional. EXPECT is used because gtest's ASSERT macros only work
// in functions returning void.
MetaAudioContent ShippedContent() {
  auto text = engine::Resources::LoadText("MetaAudio");
  EXPECT_TRUE(text);
  return text ? MetaAudioContent::Parse(*text) : MetaAudioContent{};
}

class MetaAudioManagerTest : public FastAppTest {
 protected:
  // Preferences are wiped so that nothing stored by an earlier test carries over. The result of
  // opening audio is kept, not asserted, because some tests have checks that need no device.
  void SetUp() override {
    FastAppTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    audioOpen = engine::Audio::Open();
  }
  // Undoes the setup in reverse: the music players go first, while what the base fixture set up is
  // still there.
  void TearDown() override {
    engine::MusicPlayer::ReleaseAll();
    FastAppTest::TearDown();
  }
  bool audioOpen = false;
};

TEST_F(MetaAudioManagerTest, EveryClipTypeHasAShippedSoundAndBothMusicLoopsExist) {
  MetaAudioContent content = ShippedContent();
  for (AudioClipType type : bb::AllAudioClipTypes) {
    SCOPED_TRACE(std::string(bb::AudioClipTypeName(type)));
    // Counting, not just finding, catches both faults: a type left out gives 0 and a type listed
    // twice gives 2.
    int entries = 0;
    for (const auto& clip : content.clips) {
      if (clip.audioClipType != type) continue;
      ++entries;
      EXPECT_TRUE(engine::Resources::Exists(clip.clip)) << clip.clip;
      EXPECT_GT(clip.volume, 0);
    }
    EXPECT_EQ(entries, 1);
    // The name must convert back to the same type, since the catalogue refers to types by name.
    EXPECT_EQ(bb::AudioClipTypeFromName(bb::AudioClipTypeName(type)), type);
  }
  EXPECT_TRUE(engine::Resources::Exists(content.metaMusic)) << content.metaMusic;
  EXPECT_TRUE(engine::Resources::Exists(content.coreMusic)) << content.coreMusic;
  EXPECT_NE(content.metaMusic, content.coreMusic);

  // Skipping returns from the test at once, so it comes after the catalogue checks, which
  // therefore run on machines without audio too.
  if (!audioOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  MetaAudioManager& audio = MetaAudioManager::EnsureExists();
  // Stops here on a mismatch, since the loop below would pass without checking anything if the
  // manager held no clips.
  ASSERT_EQ(audio.clips.size(), content.clips.size());
  for (const auto& clip : audio.clips) EXPECT_NE(clip.clip, nullptr) << bb::AudioClipTypeName(clip.audioClipType);
  audio.PlayCoreMusic();
  EXPECT_TRUE(audio.IsMusicPlaying()) << "the match music loads and plays";
  audio.PlayMetaMusic();
  EXPECT_TRUE(audio.IsMusicPlaying()) << "the menu music loads and plays";
}

TEST_F(MetaAudioManagerTest, RefusesContentWithUnknownTypesMissingFilesOrBadVolumes) {
  // Each text breaks one thing: the root is an array, the clip list is absent, the type is unknown
  // or a number, the clip is absent, the volume is above 1 or is a string, and the music entry is
  // a number.
  for (const char* text : {"[]", R"({"metaMusic": "m.ogg"})", R"({"clips": [{"audioClipType": "Boing", "clip": "a.wav"}]})",
                           R"({"clips": [{"audioClipType": 3, "clip": "a.wav"}]})",
                           R"({"clips": [{"audioClipType": "UIClick"}]})",
                           R"({"clips": [{"audioClipType": "UIClick", "clip": "a.wav", "volume": 1.5}]})",
                           R"({"clips": [{"audioClipType": "UIClick", "clip": "a.wav", "volume": "loud"}]})",
                           R"({"coreMusic": 4, "clips": []})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(MetaAudioContent::Parse(text), AudioDataError);
  }
}

TEST_F(MetaAudioManagerTest, TheSoundAndMusicSwitchesAreHonoured) {
  if (!audioOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  MetaAudioManager& audio = MetaAudioManager::EnsureExists();
  bb::AudioManager& settings = bb::AudioManager::EnsureExists();

  settings.SetSfxOn(false);
  audio.PlaySFX(AudioClipType::UIClick);
  EXPECT_FALSE(audio.sfxSource().IsPlaying()) << "sound is off";
  settings.SetSfxOn(true);
  audio.PlaySFX(AudioClipType::UINewCharacter);
  EXPECT_TRUE(audio.sfxSource().IsPlaying());
  settings.SetSfxOn(false);
  // The playing effect is checked after a frame has run, whereas the music below is checked
  // directly after its switch is turned off.
  Frames(1);
  EXPECT_FALSE(audio.sfxSource().IsPlaying()) << "switching sound off stops the effect still playing";

  settings.SetMusicOn(false);
  audio.PlayCoreMusic();
  EXPECT_FALSE(audio.IsMusicPlaying()) << "music is off";
  EXPECT_EQ(audio.musicClip(), audio.coreMusic) << "the choice is kept";
  settings.SetMusicOn(true);
  EXPECT_FALSE(audio.IsMusicPlaying()) << "switching music on starts nothing by itself";
  audio.PlayCoreMusic();
  EXPECT_TRUE(audio.IsMusicPlaying()) << "the next request plays the loop it kept";
  settings.SetMusicOn(false);
  EXPECT_FALSE(audio.IsMusicPlaying()) << "switching music off stops it";
}

TEST_F(MetaAudioManagerTest, ANewEffectCutsOffThePreviousOneAndMusicSwitchesLoops) {
  if (!audioOpen) GTEST_SKIP() << "no audio device, not even the dummy one";
  MetaAudioManager& audio = MetaAudioManager::EnsureExists();
  // Neither switch is set in this test, so it relies on sound and music being on by default.
  audio.PlaySFX(AudioClipType::UINewCharacter);
  audio.PlaySFX(AudioClipType::UIBoop);
  // With -1, SDL_mixer counts the playing channels, so 1 proves the first effect was halted and
  // not merely joined by the second.
  EXPECT_EQ(Mix_Playing(-1), 1) << "only the second effect is heard";
  ASSERT_TRUE(audio.sfxSource().IsPlaying());
  for (const auto& clip : audio.clips) {
    if (clip.audioClipType == AudioClipType::UIBoop) {
      EXPECT_EQ(audio.sfxSource().clip, clip.clip);
    }
  }
  audio.StopSFX();
  EXPECT_EQ(Mix_Playing(-1), 0);

  // A type without a clip plays nothing and leaves the effect before alone.
  audio.PlaySFX(AudioClipType::UIClick);
  // The entry is removed from the live manager's own list, with UIClick already started so that
  // there is an effect to leave alone.
  std::erase_if(audio.clips, [](const bb::MetaAudioClip& c) { return c.audioClipType == AudioClipType::Bling; });
  audio.PlaySFX(AudioClipType::Bling);
  EXPECT_TRUE(audio.sfxSource().IsPlaying());

  audio.PlayMetaMusic();
  EXPECT_TRUE(engine::MusicPlayer::Get(audio.metaMusic).IsPlaying());
  audio.PlayCoreMusic();
  EXPECT_TRUE(engine::MusicPlayer::Get(audio.coreMusic).IsPlaying());
  EXPECT_FALSE(engine::MusicPlayer::Get(audio.metaMusic).IsPlaying());
  // The core loop is playing at this point, so silence afterwards shows that an empty choice stops
  // it rather than being ignored.
  audio.coreMusic.clear();
  audio.PlayCoreMusic();
  EXPECT_FALSE(audio.IsMusicPlaying()) << "asking for a loop that is not set stops the music";
}

TEST_F(MetaAudioManagerTest, OneManagerLivesAcrossMenuReloadsAndKeepsItsMusicPlaying) {
  // The menu scene carries a manager of its own, as an authored scene would.
  engine::SceneManager::Register("MainMenu", [] {
    // Runs on every load of the menu, so later loads add a second manager beside the surviving
    // one. Apply is called on that surplus copy too, so it must still be usable when AddComponent
    // returns.
    auto& manager = engine::GameObject::Create("MetaAudioManager").AddComponent<MetaAudioManager>();
    manager.Apply(ShippedContent());
  });
  engine::SceneManager::Register("Match", [] {});
  engine::SceneManager::LoadScene("MainMenu");
  Frames(1);
  MetaAudioManager* first = MetaAudioManager::instance();
  ASSERT_NE(first, nullptr);
  if (audioOpen) first->PlayMetaMusic();

  // Covers a reload of the same scene, a move to a scene with no manager of its own, and a return
  // to the one that brings another.
  for (const char* scene : {"MainMenu", "Match", "MainMenu"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    Frames(2);
    // Comparing with the first pointer shows that the older manager survives and the newcomer
    // gives way; the count alone could not tell them apart.
    EXPECT_EQ(MetaAudioManager::instance(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<MetaAudioManager>(true).size(), 1u);
    if (audioOpen) {
      EXPECT_TRUE(first->IsMusicPlaying()) << "the menu music runs on through the load";
    }
  }
  if (audioOpen) {
    first->PlayMetaMusic();
    EXPECT_TRUE(first->IsMusicPlaying());
  }
}

}  // namespace
