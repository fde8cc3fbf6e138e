// The committed sound files, read the way the game reads them: through SDL_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Effects.h"
#include "SourceDir.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(build::SourceDir) / "assets";

class SoundAssetsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs. The
  // device must be open before any loading, since SDL_mixer converts chunks to its output format.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
};

TEST_F(SoundAssetsTest, EveryEffectTheSynthesiserMakesIsCommittedAndLoads) {
  for (const auto& effect : sound::AllEffects()) {
    const auto file = kAssets / "sounds" / (effect.name + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    // The assertion ends the whole test at the first file that fails to load, so the chunk is
    // never dereferenced when null.
    ASSERT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u) << file;
    Mix_FreeChunk(chunk);
  }
}

TEST_F(SoundAssetsTest, MusicLoopsLoadAndLastAtLeastThirtySeconds) {
  for (const char* name : {"MenuMusic", "MatchMusic"}) {
    const auto file = kAssets / "music" / (std::string(name) + ".ogg");
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    ASSERT_NE(music, nullptr) << file << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
    // SDL_mixer reports an unknown duration as -1.0, which fails this check just as a short loop
    // does.
    EXPECT_GE(Mix_MusicDuration(music), 30.0) << file;
    Mix_FreeMusic(music);
  }
}

}  // namespace
