// Renders the trophy road, the hero list, the hero view and the new-hero reveal of the "RoadAndHeroes"
// scene headless (fast mode: fixed frame time, so every run draws the same picture) with its sample
// profile, checks what each shows in known places, and compares each with a committed reference within a
// tolerance. BB_UPDATE_SCREENS=1 rewrites the references.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "meta/PlayerModel.h"
#include "meta/gallery/RoadAndHeroesScene.h"
#include "screens/ScreenPicture.h"
#include "support/TempDir.h"

namespace {

using View = bb::RoadAndHeroesStart::View;
using screens::Load;
using screens::Picture;

class RoadAndHeroesScreenTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_{"screens"};

  // Runs the scene with one view open for `frames` frames at 1280 x 720 and returns the last frame.
  std::unique_ptr<Picture> Render(const std::string& name, bb::RoadAndHeroesStart start, long frames) {
    const std::string scene = std::string("RoadAndHeroesTest") + name;
    engine::SceneManager::Register(scene, [start] { bb::BuildRoadAndHeroes(start); });
    path_ = (dir_.Path() / (name + ".png")).string();
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.frames = frames;
    config.width = 1280;
    config.height = 720;
    config.screenshotPath = path_;
    config.firstScene = scene;
    {
      engine::Application app(config);
      engine::Graphics::Install(app);
      app.Run();
      engine::Graphics::Uninstall(app);
    }
    engine::SceneManager::ResetState();
    bb::PlayerModel::ClearInstance();
    return Load(path_);
  }

  std::string path_;
};

bool Greenish(SDL_Color c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Golden(SDL_Color c) { return c.r > 220 && c.g > 160 && c.b < 110; }
bool Reddish(SDL_Color c) { return c.r > 200 && c.g < 130 && c.b < 120; }

TEST_F(RoadAndHeroesScreenTest, TrophyRoadOpensOnTheMilestoneToClaim) {
  auto picture = Render("TrophyRoad", {View::TrophyRoad}, 60);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // The claimable 120 milestone sits left of the middle with its green claim button under it; the next
  // goal's gold caption beside it; a claimed milestone's check mark further left.
  EXPECT_GT(picture->Count(380, 455, 110, 35, Greenish), 1500);
  EXPECT_GT(picture->Count(570, 185, 125, 22, Golden), 300);
  EXPECT_GT(picture->Count(190, 310, 90, 70, Greenish), 600);
  screens::ExpectMatchesReference(path_, "TrophyRoad.png");
}

TEST_F(RoadAndHeroesScreenTest, HeroListShowsUnlockedAndLockedHeroes) {
  auto picture = Render("HeroList", {View::HeroList}, 60);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // The upgradeable first hero's green arrow and the new second hero's red badge.
  EXPECT_GT(picture->Count(400, 205, 50, 50, Greenish), 300);
  EXPECT_GT(picture->Count(665, 212, 90, 36, Reddish), 800);
  screens::ExpectMatchesReference(path_, "HeroList.png");
}

TEST_F(RoadAndHeroesScreenTest, HeroViewShowsStatsCostsAndButtons) {
  auto picture = Render("HeroView", {View::Hero, bb::HeroType::ShotGunner}, 60);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // The green upgrade button at the bottom right; the hero chosen already, so no blue select button.
  EXPECT_GT(picture->Count(970, 550, 220, 50, Greenish), 5000);
  EXPECT_EQ(picture->Count(680, 550, 220, 50, [](SDL_Color c) { return c.b > 200 && c.r < 100; }), 0);
  screens::ExpectMatchesReference(path_, "HeroView.png");
}

TEST_F(RoadAndHeroesScreenTest, HatChooserShowsTheHeroWearingTheChosenHatAndChecksItsSlot) {
  auto picture = Render("HatChooser", {View::Hats, bb::HeroType::ShotGunner}, 60);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // The sample player wears the crown (hat 2): its gold on the preview's head, above the hero's face, and
  // the gold frame and green check of its slot (the fourth of the top row, after "no hat").
  EXPECT_GT(picture->Count(230, 250, 100, 80, Golden), 1500);
  EXPECT_GT(picture->Count(1000, 200, 30, 30, Greenish), 150);
  EXPECT_LT(picture->Count(595, 200, 30, 30, Greenish), 20) << "the no-hat slot is not checked";
  screens::ExpectMatchesReference(path_, "HatChooser.png");
}

TEST_F(RoadAndHeroesScreenTest, RevealShowsTheNewHeroOnceItsAnimationEnds) {
  auto picture = Render("Reveal", {View::Reveal, bb::HeroType::Sniper}, 100);
  ASSERT_TRUE(picture) << "no screenshot was written";
  // Grown in full: the OK button, and the gold name over the info panel.
  EXPECT_GT(picture->Count(830, 545, 250, 55, Greenish), 6000);
  EXPECT_GT(picture->Count(780, 180, 340, 40, Golden), 1500);
  screens::ExpectMatchesReference(path_, "Reveal.png");
}

}  // namespace
