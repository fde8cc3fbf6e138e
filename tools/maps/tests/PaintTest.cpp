// Painting a map with the art: the terrain keeps the shape's exact outline, each edge strip goes where it
// belongs (grass under the open sky, crust on cave floors, rock tops and undersides), closed caves show the
// tunnel wall behind, and the art is read through the sprite manifest. The fixture's art is flat colours,
// so every painted pixel tells which texture it came from.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Art.h"
#include "Paint.h"
#include "support/TempDir.h"

namespace {

using mapgen::Image;
using mapgen::Rgba;

constexpr float Ppu = 8;
constexpr int Width = 64, Height = 48;  // 8 x 6 metres
constexpr Rgba Earth{200, 0, 0, 255}, Rock{0, 0, 200, 255}, Tunnel{10, 10, 10, 255}, Grass{0, 200, 0, 255},
    Crust{100, 100, 100, 255}, Sky{50, 100, 250, 255}, HillFoot{20, 120, 20, 255};

Image Flat(int width, int height, Rgba colour, int clearRows = 0) {
  Image image(width, height);
  for (int y = clearRows; y < height; ++y)
    for (int x = 0; x < width; ++x) image.At(x, y) = colour;
  return image;
}

mapgen::MapArt FlatArt() {
  mapgen::MapArt art;
  art.earth = Flat(4, 4, Earth);
  art.rock = Flat(4, 4, Rock);
  art.sand = Flat(4, 4, Earth);
  art.tunnel = Flat(4, 4, Tunnel);
  // Six rows of grass and five of crust inside the ground; the rows above the surface are blades and stones.
  art.grass = {Flat(4, 8, Grass, 2), 2};
  art.crust = {Flat(4, 6, Crust, 1), 1};
  art.sky = Flat(4, 4, Sky);
  art.mountains = Flat(4, 4, Rgba{90, 90, 160, 255}, 2);
  art.hills = Flat(4, 4, HillFoot, 2);
  return art;
}

// Ground up to 3.5 m with a closed cave inside it (0.8 to 2 m), and a floating ledge from 4.5 to 5.8 m.
bool Shape(float x, float y) {
  float dx = (x - 4) / 2, dy = (y - 1.4f) / 0.6f;
  if (y < 3.5f) return dx * dx + dy * dy >= 1;
  return x > 2 && x < 6 && y > 4.5f && y < 5.8f;
}

// Image rows from the top for a height in metres.
int Row(float metres) { return static_cast<int>(Height - metres * Ppu); }

bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::string Show(Rgba c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(Paint, TerrainAndTunnelWallCoverExactlyTheShape) {
  const mapgen::MapArt art = FlatArt();
  const mapgen::Mask mask = mapgen::MakeMask(Shape, Width, Height, Ppu);
  for (float patches : {2.0f, 0.5f, -1.0f}) {
    SCOPED_TRACE(patches);
    mapgen::TerrainLook look{&art.earth, &art.rock, patches, true};
    const Image terrain = mapgen::PaintTerrain(mask, Ppu, art, look, 3);
    const Image back = mapgen::PaintTerrainBack(terrain, art);
    int wrong = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const bool solid = Shape((x + 0.5f) / Ppu, (Height - y - 0.5f) / Ppu);
        const std::uint8_t alpha = solid ? 255 : 0;
        wrong += terrain.At(x, y).a != alpha || back.At(x, y).a != alpha;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Paint, EdgesGrowWhereTheyBelong) {
  const mapgen::MapArt art = FlatArt();
  const mapgen::Mask mask = mapgen::MakeMask(Shape, Width, Height, Ppu);
  const mapgen::TerrainLook earthOnly{&art.earth, &art.rock, 2.0f, true};
  const mapgen::TerrainLook rockOnly{&art.earth, &art.rock, -1.0f, true};
  const Image earth = mapgen::PaintTerrain(mask, Ppu, art, earthOnly, 3);
  const Image rock = mapgen::PaintTerrain(mask, Ppu, art, rockOnly, 3);
  const int surface = Row(3.5f), caveTop = Row(2), caveBottom = Row(0.8f);
  const int ledgeTop = Row(5.8f), ledgeBottom = Row(4.5f);
  struct Case {
    const char* where;
    const Image& terrain;
    int x, y;
    Rgba expected;
  } cases[] = {
      {"ground under the open sky", earth, 10, surface + 3, Grass},
      {"a ledge's top", earth, 32, ledgeTop + 3, Grass},
      {"a ledge's underside", earth, 32, ledgeBottom - 3, Crust},
      {"a closed cave's floor", earth, 32, caveBottom + 3, Crust},
      {"a closed cave's ceiling", earth, 32, caveTop - 3, Crust},
      {"deep ground", earth, 10, surface + 12, Earth},
      {"the map's bottom row", earth, 10, Height - 1, Earth},
      {"the map's side", earth, 0, surface + 12, Earth},
      {"rock under the open sky", rock, 10, surface + 3, Crust},
      {"deep rock", rock, 10, surface + 12, Rock},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(c.terrain.At(c.x, c.y), c.expected))
        << c.where << ": " << Show(c.terrain.At(c.x, c.y)) << " instead of " << Show(c.expected);
  }
  // The face itself is outlined: darker than the grass below it, never transparent.
  const Rgba face = earth.At(10, surface);
  EXPECT_EQ(face.a, 255);
  EXPECT_LT(face.g, Grass.g);
}

TEST(Paint, TheBackgroundShowsSkyAndHillsOutsideAndTheTunnelWallInClosedCaves) {
  const mapgen::MapArt art = FlatArt();
  const mapgen::Mask mask = mapgen::MakeMask(Shape, Width, Height, Ppu);
  const Image background = mapgen::PaintBackground(mask, Ppu, art, 1.0f, 3);
  const struct {
    const char* where;
    int x, y;
    Rgba expected;
  } cases[] = {
      {"inside the closed cave", 32, Row(1.4f), Tunnel},
      {"high sky", 32, 0, Sky},
      {"behind the ground below the hills' foot", 10, Height - 2, HillFoot},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Same(background.At(c.x, c.y), c.expected))
        << c.where << ": " << Show(background.At(c.x, c.y)) << " instead of " << Show(c.expected);
  }
  for (const Rgba& p : background.pixels) ASSERT_EQ(p.a, 255) << "the background is opaque";
}

TEST(Paint, TheArtIsFoundThroughTheManifestAndAMissingSheetIsNamed) {
  const mapgen::MapArt art = mapgen::LoadArt(BB_ASSETS_DIR);
  EXPECT_EQ(art.earth.width, 256);
  EXPECT_GT(art.grass.surface, 0);
  EXPECT_LT(art.grass.surface, art.grass.image.height);
  EXPECT_LT(art.crust.surface, art.crust.image.height);

  testing_support::TempDir dir("mapgen-art");
  std::filesystem::create_directories(dir.Path() / "data");
  std::ofstream(dir.Path() / "data" / "SpriteSheets.json") << R"({"sheets": []})";
  try {
    mapgen::LoadArt(dir.Path().string());
    FAIL() << "an empty manifest was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("EarthFill"), std::string::npos) << error.what();
  }
}

}  // namespace
