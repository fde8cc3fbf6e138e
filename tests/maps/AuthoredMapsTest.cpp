/*
 * Checks the maps in the resource folder against rules for authored content, using the real
 * loader. One test lists the map directory, loads what it finds and decodes the terrain picture,
 * so that spawn and crate points can be probed against its alpha channel. Another looks up the
 * tutorial's pieces by name and compares their x positions. The last walks from the map table to
 * the map files, then checks the pools against the names it collected. The tests share no state,
 * but they need the resource root with its maps and images in place.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/resources/Resources.h"
#include "match/GameMapLoader.h"
#include "matchmaking/MapPoolScriptable.h"
#include "matchmaking/MapScriptable.h"

namespace {

using bb::GameMapLayout;
using bb::GameMapLoader;
using bb::GameMapType;

// Returns resource paths such as "maps/Meadow.tmj", the form GameMapLoader::Load takes.
// directory_iterator gives no fixed order, so the list is sorted to make runs repeatable.
std::vector<std::string> MapFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / "maps")) {
    if (entry.path().extension() == ".tmj") files.push_back("maps/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The alpha channel of a terrain image, to check where things stand.
class Alpha {
 public:
  explicit Alpha(const std::string& resource) {
    SDL_Surface* loaded = IMG_Load(engine::Resources::PathOf(resource).string().c_str());
    if (!loaded) return;
    // RGBA32 lays the bytes out in memory as R, G, B, A on either byte order, which is why alpha
    // can be read at offset 3 of each four-byte pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    width_ = rgba->w;
    height_ = rgba->h;
    alpha_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      // Rows are pitch bytes apart, which may be more than width * 4, so the row start can't be
      // worked out from the width.
      auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      for (int x = 0; x < width_; ++x) alpha_[static_cast<std::size_t>(y) * width_ + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
  }
  bool loaded() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Converts a world point to a pixel: x grows right from the layer's left edge, and y is flipped
  // because the world counts up and the picture down. With topLeft (0, 10) and 32 pixels per unit,
  // point (1, 2) reads pixel (32, 256). Points past the picture count as air.
  bool SolidAt(const bb::MapImageLayer& layer, float x, float y) const {
    int px = static_cast<int>((x - layer.topLeft.x) * layer.pixelsPerUnit);
    int py = static_cast<int>((layer.topLeft.y - y) * layer.pixelsPerUnit);
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return false;
    return alpha_[static_cast<std::size_t>(py) * width_ + px] >= 128;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> alpha_;
};

// Whether a point has open air at it and solid ground at most `drop` metres below.
bool StandsOnGround(const Alpha& terrain, const bb::MapImageLayer& layer, engine::Vec3 point, float drop) {
  if (terrain.SolidAt(layer, point.x, point.y)) return false;
  // Samples downwards in 5 cm steps, so a drop of 2 takes about 40 probes and a ledge thinner than
  // a step can be missed.
  for (float y = point.y; y > point.y - drop; y -= 0.05f) {
    if (terrain.SolidAt(layer, point.x, y)) return true;
  }
  return false;
}

TEST(AuthoredMaps, EveryMapLoadsWithEightSpawnPointsOnTheGroundInsideItsBounds) {
  auto files = MapFiles();
  // Without a minimum, an empty directory would pass with no map checked.
  ASSERT_GE(files.size(), 4u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    GameMapLayout map = GameMapLoader::Load(file);
    ASSERT_EQ(map.playerSpawnPoints.size(), 8u);
    EXPECT_GT(map.bounds.x, 0);
    EXPECT_GT(map.bounds.y, 0);
    const bb::MapImageLayer* terrainLayer = nullptr;
    for (const auto& layer : map.imageLayers) {
      // If several layers are both destructible and diggable, the last one wins.
      if (layer.destructible && layer.diggable) terrainLayer = &layer;
    }
    ASSERT_NE(terrainLayer, nullptr);
    Alpha terrain(terrainLayer->image);
    ASSERT_TRUE(terrain.loaded()) << terrainLayer->image;
    // The picture has to cover the map pixel for pixel, or SolidAt would probe the wrong place: 20
    // m at 32 pixels per unit needs a width of 640.
    EXPECT_EQ(terrain.width(), static_cast<int>(map.size.x * map.pixelsPerUnit));
    EXPECT_EQ(terrain.height(), static_cast<int>(map.size.y * map.pixelsPerUnit));
    for (const auto& spawn : map.playerSpawnPoints) {
      EXPECT_TRUE(map.InBounds(spawn.xy()));
      EXPECT_TRUE(StandsOnGround(terrain, *terrainLayer, spawn, 2)) << "spawn at " << spawn.x << ", " << spawn.y;
    }
    for (const auto& crate : map.powerUpCrateSpawnPoints) {
      EXPECT_TRUE(StandsOnGround(terrain, *terrainLayer, crate.point, 1.5f)) << "crate at " << crate.point.x;
    }
    EXPECT_LE(map.powerUpCrateSpawnAmount, static_cast<int>(map.powerUpCrateSpawnPoints.size()));
    // bounds holds half extents, so twice the larger one is the longer side. From there each
    // radius must be smaller than the one before: a side of 40 with steps 20 and 5 passes, while
    // 20 and 20 fails.
    if (map.MapType == GameMapType::BattleRoyale) {
      EXPECT_FALSE(map.deadZoneShrinkSteps.empty());
      EXPECT_TRUE(map.deadZone);
      // The zone starts around the whole map and every step closes it further.
      EXPECT_GE(map.acidCircleLayout.sideSize, 2 * std::max(map.bounds.x, map.bounds.y));
      float side = map.acidCircleLayout.sideSize;
      for (const auto& step : map.deadZoneShrinkSteps) {
        EXPECT_LT(step.deadZoneRadius, side);
        EXPECT_GT(step.deadZoneShrinkingSpeedPerSecond, 0);
        side = step.deadZoneRadius;
      }
    }
  }
}

TEST(AuthoredMaps, TheTutorialHasItsWallsMarkersArrowsPowerUpsAndDummies) {
  GameMapLayout map = GameMapLoader::Load("maps/Tutorial.tmj");
  EXPECT_EQ(map.MapType, GameMapType::Tutorial);
  std::map<std::string, bb::TutorialMarker> byName;
  for (const auto& marker : map.tutorialMarkers) byName[marker.name] = marker;
  for (const char* name : {"rockwall1", "rockwall2"}) {
    // Checked before the lookup, since operator[] would quietly add an empty marker for a missing
    // name.
    ASSERT_TRUE(byName.count(name)) << name;
    EXPECT_EQ(byName[name].kind, "Wall");
  }
  for (const char* name : {"shootEnemiesTreshold", "moreEnemiesTreshold"}) {
    ASSERT_TRUE(byName.count(name)) << name;
    EXPECT_EQ(byName[name].kind, "Marker");
  }
  for (const char* name : {"hintArrow1", "hintArrow2", "hintArrow3", "hintArrow4"}) {
    ASSERT_TRUE(byName.count(name)) << name;
    EXPECT_EQ(byName[name].kind, "Arrow");
  }
  EXPECT_GE(map.powerUpSpawnPoints.size(), 1u);
  const float wall1 = byName["rockwall1"].position.x, wall2 = byName["rockwall2"].position.x;
  for (const auto& p : map.powerUpSpawnPoints) EXPECT_LT(p.point.x, wall1) << "power-ups come before the first wall";
  EXPECT_LT(map.playerSpawnPoints[0].x, wall1) << "the player starts before the first wall";
  // More than three dummies, at most three behind the second wall, the others between the walls and past the
  // first lesson's marker.
  int behindSecond = 0;
  for (const auto& dummy : map.tutorialEnemySpawnPoints) {
    if (dummy.x > wall2) {
      ++behindSecond;
      EXPECT_GT(dummy.x, byName["moreEnemiesTreshold"].position.x);
    } else {
      EXPECT_GT(dummy.x, byName["shootEnemiesTreshold"].position.x);
    }
  }
  // With at most three behind the second wall, more than three in all leaves at least one dummy in
  // front of it.
  EXPECT_GT(map.tutorialEnemySpawnPoints.size(), 3u);
  EXPECT_LE(behindSecond, 3);
  EXPECT_GE(behindSecond, 1);
}

TEST(AuthoredMaps, TheMapTableNamesEveryMapAndThePoolsOnlyKnownOnes) {
  const bb::MapScriptable& table = bb::MapScriptable::Instance();
  std::map<GameMapType, int> kinds;
  std::set<std::string> names;
  for (const bb::MapData& data : table.maps) {
    SCOPED_TRACE(data.name);
    GameMapLayout map = GameMapLoader::Load(data.layout);
    EXPECT_EQ(map.mapName, data.name);
    EXPECT_TRUE(engine::Resources::Exists(data.icon));
    kinds[map.MapType]++;
    names.insert(data.name);
  }
  ASSERT_NE(table.Find("Tutorial"), nullptr);
  EXPECT_EQ(kinds[GameMapType::Tutorial], 1);
  EXPECT_GE(kinds[GameMapType::BattleRoyale], 2);
  EXPECT_GE(kinds[GameMapType::Default], 1);

  const bb::MapPoolScriptable& pools = bb::MapPoolScriptable::Instance();
  // A count of zero trophies must resolve to a line whose own threshold is 0.
  EXPECT_EQ(pools.LineFor(0).trophyTreshold, 0);
  for (const auto& line : pools.MapPools) {
    for (const auto& name : line.mapNames) {
      EXPECT_TRUE(names.count(name)) << name;
      EXPECT_NE(name, "Tutorial") << "the tutorial is never drawn for a match";
    }
  }
}

}  // namespace
