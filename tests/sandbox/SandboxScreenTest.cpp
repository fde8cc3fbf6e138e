// The sandbox played by its script (walk, jump and fly, dig down, tunnel sideways, fire a burst), drawn headless and
// compared with the committed reference picture. Set BB_UPDATE_REFERENCE=1 to write a new reference after a deliberate
// change of the look.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "HeadlessScene.h"
#include "SourceDir.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/character/PlayerController.h"
#include "match/weapons/Weapon.h"
#include "sandbox/SandboxScene.h"
#include "support/TempDir.h"

namespace {

// Plays the scripted sandbox headless, checks the live scene in a callback, then compares the
// saved picture with the committed one. The callback judges the state of the game (digs, shots,
// fuel, the soil round the hero) and the picture check judges what was drawn. LoadRgba brings both
// files to one pixel layout, and Compare reduces them to the two numbers held here: the mean shows
// a slight shift over the whole picture, the fraction a small area that is badly off.
struct PictureDifference {
  double meanAbsolute = 0;     // per channel, 0..255
  double farOffFraction = 0;   // pixels with a channel more than 64 apart
};

// Converts whatever format the file has to four bytes a pixel, which Compare counts on. The
// returned pointer owns the converted copy, and the surface first loaded is freed here. A file
// that cannot be read gives a null pointer, so test the result before use.
std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> LoadRgba(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  return {converted, SDL_FreeSurface};
}

// Both pictures must be RGBA32 and of one size, since the loops take their bounds from a and index
// b with them.
PictureDifference Compare(SDL_Surface& a, SDL_Surface& b) {
  PictureDifference d;
  long long sum = 0, farOff = 0;
  for (int y = 0; y < a.h; ++y) {
    // Rows are found by pitch, as SDL may pad a row beyond four bytes a pixel.
    auto* rowA = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
    auto* rowB = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w; ++x) {
      int worst = 0;
      // Alpha is left out. Channel differences of 10, 0 and 80 add 90 to the sum, and the worst of
      // them, 80, makes this one far-off pixel.
      for (int c = 0; c < 3; ++c) {
        int delta = std::abs(rowA[x * 4 + c] - rowB[x * 4 + c]);
        sum += delta;
        worst = std::max(worst, delta);
      }
      if (worst > 64) ++farOff;
    }
  }
  double pixels = static_cast<double>(a.w) * a.h;
  d.meanAbsolute = static_cast<double>(sum) / (pixels * 3);
  d.farOffFraction = static_cast<double>(farOff) / pixels;
  return d;
}

TEST(SandboxScreen, ScriptedDigLeavesTheHeroInATunnelAndMatchesTheReference) {
  testing_support::TempDir dir("sandbox-screen");
  std::filesystem::path shot = dir.Path() / "sandbox.png";
  // A failed ASSERT inside the callback returns only from the callback; the macro around the call
  // is what ends the test.
  ASSERT_NO_FATAL_FAILURE(PlayHeadless(shot, 345, shooter::RegisterSandboxScene, "SandboxDemo", [] {
    auto* hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->digs, 10);
    ASSERT_NE(hero->curWeapon(), nullptr);
    EXPECT_EQ(hero->shots, hero->curWeapon()->settings.numberOfProjectilesPerBurst) << "one pull of the trigger: one burst";
    EXPECT_LT(hero->jetpackCurrentFuel, hero->jetpackFuelCapacity) << "the script flies on the jump pack";
    engine::Vec2 centre = hero->transform().position().xy();
    auto terrains = engine::DestructibleTerrain::All();
    ASSERT_FALSE(terrains.empty());
    const engine::DestructibleTerrain& terrain = *terrains.front();
    // In a tunnel: open where the hero stands, a roof of soil within a few metres above, a floor below.
    EXPECT_FALSE(terrain.IsSolidAt(centre));
    bool roof = false;
    for (float up = 0.8f; up < 4.0f && !roof; up += 0.05f) roof = terrain.IsSolidAt(centre + engine::Vec2{0, up});
    EXPECT_TRUE(roof) << "no soil over the hero at " << centre.x << ", " << centre.y;
    EXPECT_TRUE(terrain.IsSolidAt(centre - engine::Vec2{0, 1.2f})) << "no floor under the hero";
  }));
  ASSERT_TRUE(std::filesystem::exists(shot));

  std::filesystem::path reference = std::filesystem::path(build::SourceDir) / "tests" / "sandbox" / "reference" / "SandboxDemo.png";
  // Only the presence of the variable counts, not its value. A fatal failure in the callback has
  // ended the test before this point, so it leaves the reference as it was.
  if (std::getenv("BB_UPDATE_REFERENCE")) {
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "reference written to " << reference;
  }
  auto expected = LoadRgba(reference);
  auto actual = LoadRgba(shot);
  ASSERT_TRUE(expected) << "missing reference " << reference;
  ASSERT_TRUE(actual);
  ASSERT_EQ(actual->w, expected->w);
  ASSERT_EQ(actual->h, expected->h);
  PictureDifference d = Compare(*actual, *expected);
  EXPECT_LT(d.meanAbsolute, 6.0) << "the sandbox looks different from " << reference;
  EXPECT_LT(d.farOffFraction, 0.03);
}

}  // namespace
