// Renders the UI gallery headless (fast mode: fixed frame time, so every run draws the same picture) and
// checks what it shows: colours and text in known places, and the whole picture against a committed
// reference within a tolerance. BB_UPDATE_SCREENS=1 rewrites the reference.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/imgui/ImGuiSystem.h"
#include "engine/imgui/LogConsole.h"
#include "engine/render/Graphics.h"
#include "screens/ScreenPicture.h"
#include "services/gallery/UiGallery.h"
#include "support/TempDir.h"

namespace {

using screens::Load;
using screens::Picture;

// Runs the gallery for `frames` frames at 1280 x 720 and returns the last frame.
std::unique_ptr<Picture> RenderGallery(const std::string& path, long frames, bool console) {
  bb::RegisterUiGallery();
  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.frames = frames;
  config.width = 1280;
  config.height = 720;
  config.screenshotPath = path;
  config.firstScene = bb::UiGallerySceneName;
  {
    engine::Application app(config);
    engine::Graphics::Install(app);
    if (console) engine::Graphics::imgui()->SetShown(engine::LogConsole::WindowName, true);
    app.Run();
    engine::Graphics::Uninstall(app);
  }
  engine::SceneManager::ResetState();
  return Load(path);
}

bool Greenish(SDL_Color c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
bool White(SDL_Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool Fiery(SDL_Color c) { return c.r > 220 && c.g > 150 && c.b < 140; }
bool Red(SDL_Color c) { return c.r > 200 && c.g < 130 && c.b < 120; }

class GalleryScreenTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir{"screens"};
};

TEST_F(GalleryScreenTest, WidgetsTextAndAnEffectShowWhereTheyBelong) {
  auto picture = RenderGallery((dir.Path() / "gallery.png").string(), 60, false);
  ASSERT_TRUE(picture) << "no screenshot was written";
  ASSERT_EQ(picture->Width(), 1280);
  ASSERT_EQ(picture->Height(), 720);
  // The green Play button on the left, its white label in its middle.
  EXPECT_GT(picture->Count(60, 95, 220, 50, Greenish), 4000);
  EXPECT_GT(picture->Count(130, 105, 90, 35, White), 150);
  // The title in white on the dark bar at the top.
  EXPECT_GT(picture->Count(40, 12, 480, 44, White), 2500);
  EXPECT_EQ(picture->Count(40, 70, 300, 10, White), 0);  // nothing white just below the bar's left part
  // The grey, disabled button is not green.
  EXPECT_EQ(picture->Count(60, 180, 220, 40, Greenish), 0);
  // A pooled explosion burst beside the hero, and red damage numbers above him.
  int burst = picture->Count(460, 480, 110, 130, Fiery) + picture->Count(710, 480, 110, 130, Fiery);
  EXPECT_GT(burst, 800);
  EXPECT_GT(picture->Count(560, 420, 160, 110, Red), 100);
  // The input field's white box with its grey placeholder.
  EXPECT_GT(picture->Count(50, 410, 245, 44, White), 6000);
}

TEST_F(GalleryScreenTest, MatchesTheReferencePictureWithinATolerance) {
  std::string path = (dir.Path() / "gallery.png").string();
  auto picture = RenderGallery(path, 60, false);
  ASSERT_TRUE(picture);
  screens::ExpectMatchesReference(path, "UiGallery.png");
}

TEST_F(GalleryScreenTest, LogConsoleDrawsOverEverything) {
  auto plain = RenderGallery((dir.Path() / "plain.png").string(), 10, false);
  auto withConsole = RenderGallery((dir.Path() / "console.png").string(), 10, true);
  ASSERT_TRUE(plain && withConsole);
  // The console window covers the top left, where the gallery has its green Play button.
  EXPECT_GT(plain->Count(60, 95, 220, 50, Greenish), 4000);
  EXPECT_LT(withConsole->Count(60, 95, 220, 50, Greenish), 100);
  // Its log lines are light text on the dark window.
  int text = withConsole->Count(30, 60, 600, 300, [](SDL_Color c) { return c.r > 180 && c.g > 180 && c.b > 180; });
  EXPECT_GT(text, 300);
}

}  // namespace
