// The match HUD drawn headless over the HUD gallery's map (fast mode: every run draws the same picture), at
// moments of its script: the lineup during the countdown, the fight with a message, bars, pips and an
// emote, the dry-shot flash, the score board held open, the victory, and the timed variant's short board and
// winner. Each is checked in known places and against a committed reference within a
// tolerance; BB_UPDATE_SCREENS=1 rewrites the references.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "match/hud/HudGallery.h"
#include "screens/ScreenPicture.h"
#include "support/TempDir.h"

namespace {

using screens::Load;
using screens::Picture;

constexpr const char* SceneName = "HudGalleryAt";

// The gallery from script time `start` until `until` (seconds), at 1280 x 720; the last frame's picture.
std::unique_ptr<Picture> RenderHud(const std::filesystem::path& path, float start, float until, bool timed = false,
                                   int width = 1280, int height = 720) {
  bb::HudGalleryOptions options;
  options.startSeconds = start;
  options.timed = timed;
  engine::SceneManager::Register(SceneName, [options] { bb::BuildHudGallery(options); });
  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  // The scene is loaded at the end of the first frame; the script runs from the second.
  config.frames = 1 + std::lround((until - start) * 60.0f);
  config.width = width;
  config.height = height;
  config.screenshotPath = path.string();
  config.firstScene = SceneName;
  {
    engine::Application app(config);
    engine::Graphics::Install(app, {false, false, false});
    engine::PhysicsWorld physics(&app);
    app.Run();
    engine::Graphics::Uninstall(app);
  }
  engine::SceneManager::ResetState();
  return Load(path.string());
}

bool White(SDL_Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Gold(SDL_Color c) { return c.r > 220 && c.g > 150 && c.g < 225 && c.b < 90; }
bool PipRed(SDL_Color c) { return c.r > 200 && c.g < 110 && c.b < 110; }
bool Dark(SDL_Color c) { return c.r < 70 && c.g < 60 && c.b < 90; }

class HudScreenTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_{"hud-screens"};
};

TEST_F(HudScreenTest, LineupShowsTheLocalPlayerFirstInGoldUnderTheCountdown) {
  const auto shot = dir_.Path() / "lineup.png";
  auto picture = RenderHud(shot, 1.9f, 2.45f);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // The first card (the local player's) is gold, the second is not.
  EXPECT_GT(picture->Count(85, 325, 110, 100, Gold), 2500);
  EXPECT_LT(picture->Count(228, 325, 110, 100, Gold), 300);
  // The countdown's white number on its burst at the top centre; no clock yet.
  EXPECT_GT(picture->Count(600, 130, 80, 100, White), 1500);
  EXPECT_EQ(picture->Count(560, 20, 160, 45, White), 0) << "the match clock shows before the fight";
  screens::ExpectMatchesReference(shot.string(), "HudLineup.png");
}

TEST_F(HudScreenTest, MidMatchShowsClockCounterMessagesBarsPipsAndEmotes) {
  const auto shot = dir_.Path() / "midmatch.png";
  auto picture = RenderHud(shot, 3.9f, 6.75f);
  ASSERT_TRUE(picture);
  // The clock on its dark plate at the top centre and the players counter at the top left.
  EXPECT_GT(picture->Count(610, 25, 100, 40, White), 400);
  EXPECT_GT(picture->Count(560, 20, 160, 45, Dark), 1500);
  EXPECT_GT(picture->Count(80, 30, 280, 30, White), 800);
  // Three message plates under the hint, the local human's kills in gold.
  EXPECT_GT(picture->Count(500, 200, 280, 70, Gold), 1000);
  // The local player's pips: one full (gold), the others empty, over the name above its head.
  EXPECT_GT(picture->Count(438, 380, 16, 26, Gold), 100);
  EXPECT_LT(picture->Count(470, 380, 60, 26, Gold), 60);
  EXPECT_LT(picture->Count(430, 370, 110, 45, PipRed), 30) << "no flash before the dry shot";
  // The emote bubbles are white.
  EXPECT_GT(picture->Count(495, 300, 75, 65, White), 1500);
  screens::ExpectMatchesReference(shot.string(), "HudMidMatch.png");
}

TEST_F(HudScreenTest, DryShotFlashesEveryPipRed) {
  const auto shot = dir_.Path() / "dryshot.png";
  auto picture = RenderHud(shot, 3.9f, 7.15f);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->Count(430, 370, 110, 45, PipRed), 300);
  screens::ExpectMatchesReference(shot.string(), "HudDryShot.png");
}

TEST_F(HudScreenTest, TheLastSurvivorSeesTheVictoryRibbon) {
  const auto shot = dir_.Path() / "victory.png";
  auto picture = RenderHud(shot, 13.0f, 14.6f);
  ASSERT_TRUE(picture);
  // The gold ribbon across the middle with its white title; the HUD's clock is gone.
  EXPECT_GT(picture->Count(420, 200, 440, 90, Gold), 8000);
  EXPECT_GT(picture->Count(470, 215, 340, 70, White), 1500);
  EXPECT_EQ(picture->Count(600, 25, 80, 40, White), 0);
  screens::ExpectMatchesReference(shot.string(), "HudVictory.png");
}

}  // namespace

namespace {

TEST_F(HudScreenTest, HeldScoreBoardListsEveryoneWithTheLocalLeaderInGold) {
  const auto shot = dir_.Path() / "scoreboard.png";
  auto picture = RenderHud(shot, 3.9f, 10.5f);
  ASSERT_TRUE(picture);
  // The board's dark plate at the top left under the players counter, eight rows deep.
  EXPECT_GT(picture->Count(30, 90, 380, 290, Dark), 40000);
  // The local player leads (3 kills and a multi-kill bonus): the first row is gold, the last is white.
  EXPECT_GT(picture->Count(50, 110, 200, 26, Gold), 300);
  EXPECT_GT(picture->Count(50, 330, 200, 26, White), 200);
  EXPECT_LT(picture->Count(50, 330, 200, 26, Gold), 30);
  screens::ExpectMatchesReference(shot.string(), "HudScoreBoard.png");
}

TEST_F(HudScreenTest, TimedMatchKeepsTheLeadersInTheCornerAndEndsWithTheWinnersName) {
  const auto fight = dir_.Path() / "timed.png";
  auto picture = RenderHud(fight, 3.9f, 6.75f, true);
  ASSERT_TRUE(picture);
  // The clock runs and no players counter shows; the short board (header and three leaders) is at the top left.
  EXPECT_GT(picture->Count(610, 25, 100, 40, White), 400);
  EXPECT_GT(picture->Count(30, 90, 380, 110, Dark), 15000);
  EXPECT_LT(picture->Count(30, 200, 380, 150, Dark), 20000) << "only the short board in the corner";
  screens::ExpectMatchesReference(fight.string(), "HudTimedMidMatch.png");

  const auto end = dir_.Path() / "timedend.png";
  auto last = RenderHud(end, 13.0f, 14.6f, true);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Count(600, 25, 80, 40, White), 0) << "the clock hides with the HUD";
  screens::ExpectMatchesReference(end.string(), "HudTimedEnd.png");
}

TEST_F(HudScreenTest, AWidePhoneKeepsTheHudOnScreenAndTheLineupInOneRow) {
  const auto shot = dir_.Path() / "wide.png";
  auto picture = RenderHud(shot, 1.9f, 2.45f, false, 2340, 1080);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->surface->w, 2340);
  // The eight cards side by side across the middle, the local player's gold one first.
  EXPECT_GT(picture->Count(200, 440, 300, 300, Gold), 4000);
  screens::ExpectMatchesReference(shot.string(), "HudWideLineup.png");
}

}  // namespace
