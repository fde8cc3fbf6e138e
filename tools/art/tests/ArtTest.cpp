// The committed sprite sheets against their manifest and the generator: sizes, points, seams and content.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Manifest.h"
#include "Svg.h"
#include "SourceDir.h"

namespace {

using Json = nlohmann::ordered_json;

// Every path below hangs off the build's source folder, so the tests read the committed files and
// not freshly generated ones.
const std::filesystem::path kAssets = std::filesystem::path(build::SourceDir) / "assets";

// A missing or damaged file makes the parse throw, which fails the calling test instead of giving
// it an empty manifest.
Json CommittedManifest() {
  std::ifstream in(kAssets / "data" / "SpriteSheets.json");
  return Json::parse(in);
}

// Lets unique_ptr release SDL surfaces, so the early return of a failed ASSERT frees them too.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The conversion makes a second surface and the loaded one is freed on return. RGBA32 puts the
// bytes in the order r, g, b, a on every machine, which Pixel relies on. The result is null when
// loading or converting fails, so callers check it before touching pixels.
Surface LoadRgba(const std::string& file) {
  Surface loaded(IMG_Load((kAssets / file).c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Rows are stepped by pitch, the byte length of a row, which may be more than four times the
// width. Nothing is range-checked: x and y must lie on the surface, and the surface must come from
// LoadRgba.
const uint8_t* Pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// The pointer leads into the manifest passed in, so that manifest must outlive it. Null means no
// such sheet; with a repeated name the first entry wins.
const Json* FindSheet(const Json& manifest, const std::string& name) {
  for (const Json& sheet : manifest["sheets"]) {
    if (sheet["name"] == name) return &sheet;
  }
  return nullptr;
}

TEST(ArtTest, CommittedManifestIsWhatTheGeneratorDescribes) {
  // A generator change without a rebuild leaves the committed files behind; this is where it shows.
  EXPECT_EQ(art::ManifestJson(art::BuildAtlas()), CommittedManifest())
      << "run tools/art/build and commit its output";
}

// Frames lie side by side in one row: four frames 64 wide need a picture exactly 256 wide and one
// frame high. An unreadable picture ends the whole test, since its size can't be compared.
TEST(ArtTest, EverySheetFileHasTheSizeAndPointsItsEntryClaims) {
  const Json manifest = CommittedManifest();
  std::set<std::string> names;
  for (const Json& sheet : manifest["sheets"]) {
    const std::string name = sheet["name"];
    SCOPED_TRACE(name);
    // FindSheet returns only the first match, so a second sheet of the same name would be out of
    // its reach.
    EXPECT_TRUE(names.insert(name).second) << "name used twice";
    const Surface image = LoadRgba(sheet["file"]);
    ASSERT_TRUE(image) << IMG_GetError();
    const int w = sheet["frameWidth"];
    const int h = sheet["frameHeight"];
    const int count = sheet["frameCount"];
    EXPECT_EQ(image->w, w * count);
    EXPECT_EQ(image->h, h);
    // Points are positions and not pixel indices, so the far edge counts as inside: in a frame 64
    // wide, x = 64 passes and 64.5 fails.
    auto inside = [&](const Json& p) {
      return p["x"].get<double>() >= 0 && p["x"].get<double>() <= w && p["y"].get<double>() >= 0 &&
             p["y"].get<double>() <= h;
    };
    EXPECT_TRUE(inside(sheet["pivot"]));
    for (const auto& [point, where] : sheet["points"].items()) {
      EXPECT_TRUE(inside(where)) << point;
    }
    // Optional points that move with the animation: one position per frame, measured from that
    // frame's own corner and so held to the size of a single frame.
    if (sheet.contains("framePoints")) {
      for (const auto& [point, list] : sheet["framePoints"].items()) {
        ASSERT_EQ(static_cast<int>(list.size()), count) << point;
        for (const Json& where : list) {
          EXPECT_TRUE(inside(where)) << point;
        }
      }
    }
    if (sheet.contains("frameNames")) {
      EXPECT_EQ(static_cast<int>(sheet["frameNames"].size()), count);
    }
    // The comparison is strict so that at least one pixel is left between opposite borders: in a
    // frame 48 wide, 23 + 24 passes and 24 + 24 fails.
    if (sheet.contains("slice")) {
      EXPECT_LT(sheet["slice"]["left"].get<int>() + sheet["slice"]["right"].get<int>(), w);
      EXPECT_LT(sheet["slice"]["top"].get<int>() + sheet["slice"]["bottom"].get<int>(), h);
    }
  }
}

TEST(ArtTest, HatAndGunPointsSitOnTheHeroInEveryLivelyFrame) {
  const Json manifest = CommittedManifest();
  for (const char* hero : {"Mottlewhisk", "RolfEmber", "TamsinVole"}) {
    for (const char* anim : {"Idle", "Run", "Jump", "Fall"}) {
      const std::string name = std::string(hero) + "_" + anim;
      SCOPED_TRACE(name);
      const Json* sheet = FindSheet(manifest, name);
      ASSERT_NE(sheet, nullptr);
      const Surface image = LoadRgba((*sheet)["file"]);
      ASSERT_TRUE(image);
      const int w = (*sheet)["frameWidth"];
      for (const char* point : {"hat", "gun"}) {
        const Json& list = (*sheet)["framePoints"][point];
        for (size_t f = 0; f < list.size(); ++f) {
          // The point is relative to its frame, so the frame's left edge is added: with frames 64
          // wide, x = 30.6 in frame 2 reads column 128 + 31 = 159.
          const int x = static_cast<int>(f) * w + static_cast<int>(std::lround(list[f]["x"].get<double>()));
          const int y = static_cast<int>(std::lround(list[f]["y"].get<double>()));
          // Channel 3 is alpha. Asking for more than 200 of 255 rejects both empty space and the
          // faint pixels of a soft outline.
          EXPECT_GT(Pixel(image.get(), x, y)[3], 200) << point << " of frame " << f << " is off the drawing";
        }
      }
    }
  }
}

// Where a texture repeats, the step from its last column to its first must look like any other step.
double EdgeStep(const SDL_Surface* s, bool horizontal, int a, int b) {
  // With horizontal set, a and b are columns, otherwise rows. The differences of all four channels
  // are summed and averaged over the length of the line, so equal lines give 0, a difference of 10
  // in each channel gives 40, and the largest possible result is 1020.
  double sum = 0;
  const int length = horizontal ? s->h : s->w;
  for (int i = 0; i < length; ++i) {
    const uint8_t* p = horizontal ? Pixel(s, a, i) : Pixel(s, i, a);
    const uint8_t* q = horizontal ? Pixel(s, b, i) : Pixel(s, i, b);
    for (int c = 0; c < 4; ++c) sum += std::abs(p[c] - q[c]);
  }
  return sum / length;
}

TEST(ArtTest, TilingTexturesMeetThemselvesAtTheirEdges) {
  const Json manifest = CommittedManifest();
  // Every texture listed is tested from left to right; the flag adds the test from bottom to top
  // for those that repeat both ways.
  const struct {
    const char* name;
    bool vertical;
  } textures[] = {{"EarthFill", true},  {"RockFill", true},     {"SandFill", true},    {"TunnelWall", true},
                  {"Acid", true},       {"GrassEdge", false},   {"CrustEdge", false},  {"BgSky", false},
                  {"BgMountains", false}, {"BgHills", false},   {"AcidSurface", false}};
  for (const auto& t : textures) {
    SCOPED_TRACE(t.name);
    const Json* sheet = FindSheet(manifest, t.name);
    ASSERT_NE(sheet, nullptr);
    const Surface image = LoadRgba((*sheet)["file"]);
    ASSERT_TRUE(image);
    // The frame's width is used and not the picture's, because in a sheet of several frames the
    // first one has to meet itself and not the last.
    const int w = (*sheet)["frameWidth"];
    // Inside steps, averaged over many columns, against the wrap-around step of the first frame.
    double inside = 0;
    for (int x = 1; x < w; ++x) inside += EdgeStep(image.get(), true, x - 1, x);
    inside /= (w - 1);
    // The seam may be three times as rough as the average inside step, plus 8 so that an almost
    // flat texture isn't failed for a tiny difference. An inside average of 5 allows a seam of up
    // to 23.
    EXPECT_LE(EdgeStep(image.get(), true, w - 1, 0), 3 * inside + 8);
    if (t.vertical) {
      // The same rule for rows. These run across the whole picture, so all frames are averaged
      // together here.
      double insideRows = 0;
      for (int y = 1; y < image->h; ++y) insideRows += EdgeStep(image.get(), false, y - 1, y);
      insideRows /= (image->h - 1);
      EXPECT_LE(EdgeStep(image.get(), false, image->h - 1, 0), 3 * insideRows + 8);
    }
  }
}

TEST(ArtTest, TheGameFindsEveryPictureItNeedsByName) {
  const Json manifest = CommittedManifest();
  // An absent sheet counts as 0 frames, so it fails the count checks below with its name shown
  // instead of dereferencing null.
  auto frames = [&](const std::string& name) {
    const Json* sheet = FindSheet(manifest, name);
    return sheet ? (*sheet)["frameCount"].get<int>() : 0;
  };
  for (const char* hero : {"Mottlewhisk", "RolfEmber", "TamsinVole"}) {
    const std::string h = hero;
    EXPECT_GE(frames(h + "_Idle"), 1) << h;
    EXPECT_GE(frames(h + "_Run"), 6) << h;
    EXPECT_GE(frames(h + "_Jump"), 1) << h;
    EXPECT_GE(frames(h + "_Fall"), 1) << h;
    EXPECT_GE(frames(h + "_Death"), 3) << h;
    EXPECT_EQ(frames("Portrait" + h), 1) << h;
    EXPECT_EQ(frames("HeroIcon" + h), 1) << h;
  }
  EXPECT_GE(frames("Hats"), 6);
  EXPECT_EQ(frames("Hats"), frames("HatIcons"));
  EXPECT_EQ(frames("Emotes"), 3);
  EXPECT_GE(frames("Portal"), 3);
  EXPECT_GE(frames("Crate"), 2);
  EXPECT_GE(frames("Acid"), 2);
  for (const char* one : {"Shotgun", "BurstRifle", "SniperRifle", "ShotgunIcon", "BurstRifleIcon",
                          "SniperRifleIcon", "Pellet", "Bullet", "SniperRound", "Grenade", "PickupHealth",
                          "PickupSpeed", "PickupDamage", "PickupShield", "PickupPowerUp", "DustPuff", "LandDust",
                          "HitSpark", "BodyHit", "Explosion", "MuzzleFlash", "EarthFill", "GrassEdge", "BgSky",
                          "Coin", "Trophy", "ShotgunnerToken", "RiflerToken", "SniperToken", "JoystickBase",
                          "JoystickKnob", "Icons", "Panel", "ButtonGreen", "AppIcon"}) {
    EXPECT_GE(frames(one), 1) << one;
  }
  for (const char* gun : {"Shotgun", "BurstRifle", "SniperRifle"}) {
    // This has to stop the test, because the next line dereferences the same lookup.
    ASSERT_NE(FindSheet(manifest, gun), nullptr);
    EXPECT_TRUE((*FindSheet(manifest, gun))["points"].contains("muzzle")) << gun;
  }
}

// The cases pin down rounding to two decimals with trailing zeros dropped. A value that rounds to
// nothing, such as -0.001, must print as 0 without a minus sign.
TEST(SvgTest, NumbersPrintTheSameShortFormEverywhere) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"}, {-0.001, "0"}, {2, "2"}, {1.5, "1.5"}, {-3.14159, "-3.14"}, {0.126, "0.13"},
               {-0.25, "-0.25"}, {1234.5, "1234.5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(art::Num(c.value), c.text) << c.value;
  }
}

}  // namespace
