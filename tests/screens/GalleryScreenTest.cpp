// Renders the UI gallery headless (fast mode: fixed frame time, so every run draws the same picture) and
// checks what it shows: colours and text in known places, and the whole picture against a committed
// reference within a tolerance. BB_UPDATE_SCREENS=1 rewrites the reference.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/imgui/ImGuiSystem.h"
#include "engine/imgui/LogConsole.h"
#include "engine/render/Graphics.h"
#include "services/gallery/UiGallery.h"
#include "support/TempDir.h"

namespace {

struct Picture {
  SDL_Surface* surface = nullptr;
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  int width() const { return surface->w; }
  int height() const { return surface->h; }
  SDL_Color At(int x, int y) const {
    auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in the box [x, x + w) x [y, y + h) that pass the test.
  int Count(int x, int y, int w, int h, const std::function<bool(SDL_Color)>& test) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (test(At(i, j))) ++n;
    return n;
  }
};

std::unique_ptr<Picture> Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return picture->surface ? std::move(picture) : nullptr;
}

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
  ASSERT_EQ(picture->width(), 1280);
  ASSERT_EQ(picture->height(), 720);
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
  std::filesystem::path reference = std::filesystem::path(BB_SCREENS_REFERENCE_DIR) / "UiGallery.png";
  if (const char* update = std::getenv("BB_UPDATE_SCREENS"); update && std::string(update) == "1") {
    std::filesystem::copy_file(path, reference, std::filesystem::copy_options::overwrite_existing);
  }
  auto expected = Load(reference.string());
  ASSERT_TRUE(expected) << "missing " << reference << " (run with BB_UPDATE_SCREENS=1 to write it)";
  ASSERT_EQ(expected->width(), picture->width());
  ASSERT_EQ(expected->height(), picture->height());
  int differing = 0;
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      SDL_Color a = picture->At(x, y);
      SDL_Color b = expected->At(x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (d > 48) ++differing;
    }
  }
  double share = static_cast<double>(differing) / (picture->width() * picture->height());
  EXPECT_LT(share, 0.01) << differing << " pixels differ from the reference";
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
