// The tutorial's hints drawn headless over the tutorial map (fast mode: every run draws the same picture),
// with the pilot stopped in three lessons: collecting (the hand on the move stick, the first arrow), tapping
// (the hand pressing on the aim stick) and dragging (the hand dragging the aim stick). Each is checked in
// known places and against a committed reference within a tolerance; BB_UPDATE_SCREENS=1 rewrites them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "screens/ScreenPicture.h"
#include "shooter/ControlsManager.h"
#include "support/TempDir.h"
#include "tutorial/TutorialGallery.h"

namespace {

constexpr const char* SceneName = "TutorialGalleryAt";

std::unique_ptr<screens::Picture> Render(const std::filesystem::path& path, bb::TutorialState stopAt, int holdFrames,
                                         int frames) {
  bb::TutorialGalleryOptions options;
  options.stopAt = stopAt;
  options.holdFrames = holdFrames;
  options.controls = [](engine::GameObject& canvas) -> shooter::ControlSet* {
    auto& controls = engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
    controls.BuildLayout(canvas);
    controls.SetMobileLayout(true);
    return &controls;
  };
  engine::SceneManager::Register(SceneName, [options] { bb::BuildTutorialGallery(options); });
  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.frames = frames;
  config.width = 1280;
  config.height = 720;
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
  return screens::Load(path.string());
}

// The panel's gold letters, the hand's skin, the arrow's yellow.
bool Gold(SDL_Color c) { return c.r > 220 && c.g > 170 && c.g < 225 && c.b < 90; }
bool Skin(SDL_Color c) { return c.r > 235 && c.g > 195 && c.g < 230 && c.b > 160 && c.b < 205; }
bool ArrowYellow(SDL_Color c) { return c.r > 235 && c.g > 200 && c.b < 80; }

// The panel across the top, the sticks' corners (1280 x 720).
constexpr int PanelX = 180, PanelY = 100, PanelW = 920, PanelH = 130;
constexpr int MoveX = 60, AimX = 960, StickY = 440, StickW = 260, StickH = 280;

class TutorialScreenTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_{"tutorial-screens"};
};

TEST_F(TutorialScreenTest, CollectingShowsTheTextTheHandOnTheMoveStickAndTheFirstArrow) {
  const auto shot = dir_.Path() / "collect.png";
  auto picture = Render(shot, bb::TutorialState::FirstPowerUp, 5, 40);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->Count(PanelX, PanelY, PanelW, PanelH, Gold), 4000) << "the instruction is up";
  EXPECT_GT(picture->Count(MoveX, StickY, StickW, StickH, Skin), 1500) << "the hand is on the move stick";
  EXPECT_LT(picture->Count(AimX, StickY, StickW, StickH, Skin), 100);
  EXPECT_GT(picture->Count(0, 240, 1280, 240, ArrowYellow), 1500) << "the arrow points at the power-up";
  screens::ExpectMatchesReference(shot.string(), "TutorialCollect.png");
}

TEST_F(TutorialScreenTest, TheTapLessonPutsTheHandOnTheAimStick) {
  const auto shot = dir_.Path() / "tap.png";
  auto picture = Render(shot, bb::TutorialState::AutoAim, 10, 600);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->Count(PanelX, PanelY, PanelW, PanelH, Gold), 3000);
  EXPECT_GT(picture->Count(AimX, StickY, StickW, StickH, Skin), 800) << "the hand is on the aim stick";
  EXPECT_LT(picture->Count(MoveX, StickY, StickW, StickH, Skin), 100);
  screens::ExpectMatchesReference(shot.string(), "TutorialTap.png");
}

TEST_F(TutorialScreenTest, TheDragLessonDragsTheAimStick) {
  const auto shot = dir_.Path() / "drag.png";
  auto picture = Render(shot, bb::TutorialState::ShootWithStick, 30, 1200);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->Count(PanelX, PanelY, PanelW, PanelH, Gold), 3000);
  EXPECT_GT(picture->Count(AimX, StickY - 80, StickW + 60, StickH + 80, Skin), 800) << "the hand drags the aim stick";
  screens::ExpectMatchesReference(shot.string(), "TutorialDrag.png");
}

}  // namespace
