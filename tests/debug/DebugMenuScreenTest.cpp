// The open menu drawn by the real overlay in a headless window.
#include <SDL_image.h>

#include <cstring>

#include <gtest/gtest.h>

#include "debug/DebugMenu.h"
#include "debug/HudProfiler.h"
#include "engine/core/Application.h"
#include "engine/render/Graphics.h"
#include "support/TempDir.h"

namespace {

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
  SDL_Color color{};
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  SDL_GetRGBA(pixel, surface->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

TEST(DebugMenuScreen, TheOpenMenuCoversTheScreenWithItsButtons) {
  testing_support::TempDir folder;
  auto shot = folder.Path() / "menu.png";
  bb::DebugMenuRegistry::Clear();
  for (const char* path : {"Reload", "Game/Profiler HUD", "Scenes/Sandbox"}) {
    bb::DebugMenuRegistry::AddCommand("Tests", path, bb::DebugMenuAttribute::Command(path, true), [] {});
  }
  {
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.frames = 6;
    config.width = 640;
    config.height = 360;
    config.screenshotPath = shot.string();
    engine::Application app(config);
    engine::Graphics::Install(app, {.audio = false});
    bb::DebugMenu::Create(true);
    bb::DebugMenu::Instance()->Open();
    app.Run();
    engine::Graphics::Uninstall(app);
  }
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 640);
  // The "X" button in the left column: the menu's button colour (0.1, 0.1, 0.1).
  SDL_Color button = PixelAt(image, 20, 30);
  EXPECT_NEAR(button.r, 26, 4);
  EXPECT_NEAR(button.g, 26, 4);
  EXPECT_NEAR(button.b, 26, 4);
  // The first entry ("Reload") in the right area, and no game colour left anywhere on the menu's box.
  SDL_Color entry = PixelAt(image, 640 / 10 + 40, 50);
  EXPECT_NEAR(entry.r, 26, 4);
  SDL_Color background = PixelAt(image, 630, 350);
  EXPECT_FALSE(background.r == 24 && background.g == 20 && background.b == 32);
  SDL_FreeSurface(image);
  bb::DebugMenuRegistry::Clear();
}

TEST(DebugMenuScreen, TheProfilerOverlayDrawsItsStackedBar) {
  testing_support::TempDir folder;
  auto shot = folder.Path() / "profiler.png";
  {
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.frames = 40;
    config.width = 640;
    config.height = 360;
    config.screenshotPath = shot.string();
    engine::Application app(config);
    engine::Graphics::Install(app, {.audio = false});
    bb::HudProfiler::ToggleProfilerHud();
    app.Run();
    engine::Graphics::Uninstall(app);
  }
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  // The stacked bar starts at the left edge; the present is not one of its sections but the green bar's.
  int coloured = 0;
  for (int x = 0; x < 640; x += 4) {
    SDL_Color c = PixelAt(image, x, 120);
    if (!(c.r == 24 && c.g == 20 && c.b == 32)) ++coloured;
  }
  EXPECT_GT(coloured, 8);
  SDL_Color green = PixelAt(image, 2, 180);
  EXPECT_EQ(green.g, 255);
  EXPECT_EQ(green.r, 0);
  SDL_Color legend = PixelAt(image, 640 / 10, 52);  // the first legend box, inset a tenth of its share
  EXPECT_FALSE(legend.r == 24 && legend.g == 20 && legend.b == 32);
  SDL_FreeSurface(image);
}

}  // namespace
