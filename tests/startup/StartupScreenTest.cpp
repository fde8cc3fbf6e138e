// The start-up screen drawn headless: the name and build number in white over the clear colour, and the
// error that stopped the start-up when the shipped game data cannot be read. BB_UPDATE_SCREENS=1 rewrites
// the reference picture.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "SourceDir.h"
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

// An assets folder like the shipped one, but with `document` as assets/data/ProtoData.json (none when null).
void MirrorAssets(const std::filesystem::path& into, const char* document) {
  const std::filesystem::path shipped = std::filesystem::path(build::SourceDir) / "assets";
  std::filesystem::create_directories(into / "data");
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    if (entry.path().filename() != "data") std::filesystem::create_directory_symlink(entry.path(), into / entry.path().filename());
  }
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "data")) {
    if (entry.path().filename() != "ProtoData.json") std::filesystem::create_symlink(entry.path(), into / "data" / entry.path().filename());
  }
  if (document) std::ofstream(into / "data" / "ProtoData.json") << document;
}

SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// Pixels of the warm colour the error is written in, within rows [top, bottom).
int WarmPixelsInRows(SDL_Surface* rgba, int top, int bottom) {
  int warm = 0;
  for (int y = top; y < bottom; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + 4 * x;
      if (p[0] > 180 && p[1] > 90 && p[1] < 200 && p[2] < 150) ++warm;
    }
  }
  return warm;
}

TEST(StartupScreen, ShowsWhyTheStartUpStoppedWhenTheShippedDataCannotBeRead) {
  testing_support::TempDir folder;
  MirrorAssets(folder.Path() / "assets", R"({"ConfigItems": [{"I": "MatchMakingTime", "V": )");
  // A relative root, so the path written on screen is the same on every machine and the picture compares.
  const std::filesystem::path workingDirectory = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  engine::Resources::SetRoot("assets");
  auto shot = folder.Path() / "startup-error.png";
  bb::EnvironmentConfiguration release;
  release.Name = "release";
  release.BundleIdentifier = "com.burrowbrawl.game";
  release.DisplayName = "Burrow Brawl";
  release.FirstScene = "Nowhere";
  release.HideDebugMenu = true;
  release.HideDebugLog = true;
  bb::EnvironmentConfigurations set;
  set.Configurations = {release};
  set.ActiveConfigurationName = "release";
  set.BuildCode = 77;
  bb::EnvironmentConfigurationManager::Instance().SetConfigurations(set);
  std::string shown;
  {
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.width = 1280;
    config.height = 720;
    config.screenshotPath = shot.string();
    config.firstScene = "ProtoLoader";
    bb::RegisterStartupScenes();
    engine::Application app(config);
    engine::Graphics::Install(app, {.audio = false});
    auto errorShown = [] { return engine::GameObject::Find("Error") != nullptr; };
    for (int frame = 0; frame < 3000 && !errorShown(); ++frame) app.Step();
    ASSERT_TRUE(errorShown());
    shown = engine::GameObject::Find("Error")->GetComponent<engine::Text>()->text;
    app.Quit();
    app.Step();
    engine::Graphics::Uninstall(app);
  }
  bb::AnalyticsProvider::Instance().Shutdown();
  engine::Resources::SetRoot({});
  std::filesystem::current_path(workingDirectory);
  EXPECT_NE(shown.find("The game could not start."), std::string::npos) << shown;
  EXPECT_NE(shown.find("The game data assets/data/ProtoData.json cannot be read"),
            std::string::npos)
      << shown;

  SDL_Surface* image = LoadRgba(shot.string());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  // The error stands below the name and the build number, in its own colour; the title is still there.
  EXPECT_GT(WarmPixelsInRows(image, 490, 700), 1500);
  EXPECT_EQ(WarmPixelsInRows(image, 0, 470), 0);
  EXPECT_GT(BrightPixelsInRows(image, 260, 360), 400);

  std::filesystem::path reference = std::filesystem::path(build::SourceDir) / "tests" / "startup" / "reference" / "StartupError.png";
  if (const char* update = std::getenv("BB_UPDATE_SCREENS"); update && std::string(update) == "1") {
    std::filesystem::create_directories(reference.parent_path());
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
  }
  SDL_Surface* expected = LoadRgba(reference.string());
  ASSERT_NE(expected, nullptr) << "missing " << reference << " (run with BB_UPDATE_SCREENS=1 to write it)";
  ASSERT_EQ(expected->w, image->w);
  ASSERT_EQ(expected->h, image->h);
  int differing = 0;
  for (int y = 0; y < image->h; ++y) {
    const auto* a = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    const auto* b = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
    for (int x = 0; x < image->w; ++x) {
      int d = std::max({std::abs(a[4 * x] - b[4 * x]), std::abs(a[4 * x + 1] - b[4 * x + 1]), std::abs(a[4 * x + 2] - b[4 * x + 2])});
      if (d > 48) ++differing;
    }
  }
  EXPECT_LT(static_cast<double>(differing) / (image->w * image->h), 0.01) << differing << " pixels differ from the reference";
  SDL_FreeSurface(expected);
  SDL_FreeSurface(image);
}

}  // namespace
