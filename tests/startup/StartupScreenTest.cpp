// The start-up screen drawn headless: the name and build number in white over the clear colour.
#include <SDL_image.h>

#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "startup/StartupSettings.h"
#include "support/TempDir.h"
#include "telemetry/AnalyticsProvider.h"

namespace {

int BrightPixelsInRows(SDL_Surface* surface, int top, int bottom) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  int bright = 0;
  for (int y = top; y < bottom; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + 4 * x;
      if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++bright;
    }
  }
  SDL_FreeSurface(rgba);
  return bright;
}

TEST(StartupScreen, ShowsTheNameAndTheBuildNumber) {
  testing_support::TempDir folder;
  auto shot = folder.Path() / "startup.png";
  bb::EnvironmentConfiguration release;
  release.Name = "release";
  release.BundleIdentifier = "com.burrowbrawl.game";
  release.DisplayName = "Burrow Brawl";
  release.FirstScene = "Nowhere";  // stay on the start-up screen
  release.HideDebugMenu = true;
  release.HideDebugLog = true;
  bb::EnvironmentConfigurations set;
  set.Configurations = {release};
  set.ActiveConfigurationName = "release";
  set.BuildCode = 77;
  bb::EnvironmentConfigurationManager::Instance().SetConfigurations(set);
  {
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.width = 640;
    config.height = 360;
    config.screenshotPath = shot.string();
    config.firstScene = "ProtoLoader";
    bb::RegisterStartupScenes();
    engine::Application app(config);
    engine::Graphics::Install(app, {.audio = false});
    // The labels are filled once the analytics check (a worker thread) has answered: on a busy machine that
    // takes a varying number of fast frames, so run until the title shows, then draw one more frame.
    auto titleShown = [] {
      engine::GameObject* title = engine::GameObject::Find("Title");
      const auto* text = title ? title->GetComponent<engine::Text>() : nullptr;
      return text && !text->text.empty();
    };
    for (int frame = 0; frame < 3000 && !titleShown(); ++frame) app.Step();
    EXPECT_TRUE(titleShown());
    app.Quit();
    app.Step();
    engine::Graphics::Uninstall(app);
  }
  bb::AnalyticsProvider::Instance().Shutdown();
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  // The title sits just above the middle, the build number below it; the top and bottom stay empty.
  EXPECT_GT(BrightPixelsInRows(image, 130, 180), 200);
  EXPECT_GT(BrightPixelsInRows(image, 190, 240), 20);
  EXPECT_EQ(BrightPixelsInRows(image, 0, 60), 0);
  SDL_FreeSurface(image);
}

}  // namespace
