// Maps are input: one whose image lies outside the assets folder, or whose sizes no device could hold, is
// refused with one error naming the piece at fault, before anything is read or drawn from it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "engine/resources/Resources.h"
#include "match/GameMapLoader.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// The 24 bytes of a PNG that say its size; nothing after them is read before the size is checked.
void WritePngHeader(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
  std::ofstream out(file, std::ios::binary);
  const unsigned char start[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  out.write(reinterpret_cast<const char*>(start), sizeof start);
  for (std::uint32_t value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) out.put(static_cast<char>((value >> shift) & 0xff));
}

// An assets folder of its own: maps/ with a small and a huge terrain header and a text file posing as one.
class MapInputLimits : public ::testing::Test {
 protected:
  testing_support::TempDir assets_{"bb-map-limits"};
  void SetUp() override {
    std::filesystem::create_directories(assets_.Path() / "maps");
    WritePngHeader(assets_.Path() / "maps/Small.png", 640, 320);
    WritePngHeader(assets_.Path() / "maps/Huge.png", 20000, 20000);
    WritePngHeader(assets_.Path() / "maps/Thin.png", 16384, 16384);
    std::ofstream(assets_.Path() / "maps/Text.png") << "not a picture at all, just some words";
    engine::Resources::SetRoot(assets_.Path());
  }
  void TearDown() override { engine::Resources::SetRoot({}); }

  // Sizes of the Tiled header and one terrain image layer; everything else is left out, since the
  // loader refuses these before it looks at the rest.
  static json Map(const std::string& image) {
    return {
        {"width", 20},
        {"height", 10},
        {"tilewidth", 32},
        {"tileheight", 32},
        {"properties", {{{"name", "MapType"}, {"type", "string"}, {"value", "Default"}}}},
        {"layers", {{{"id", 1}, {"name", "Terrain"}, {"type", "imagelayer"}, {"class", "Terrain"}, {"image", image}}}}};
  }
};

TEST_F(MapInputLimits, RefusesImagesOutsideTheAssetsAndAbsurdSizesWithOneError) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string expected;
  } cases[] = {
      {"an absolute image path", [](json& m) { m["layers"][0]["image"] = "/etc/hostname"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"/etc/hostname\" lies outside the assets folder"},
      {"an image path that climbs out", [](json& m) { m["layers"][0]["image"] = "../../outside.png"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"../../outside.png\" lies outside the assets folder"},
      {"a climb hidden in the middle", [](json& m) { m["layers"][0]["image"] = "../maps/../../../x.png"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"../maps/../../../x.png\" lies outside the assets folder"},
      {"a 20,000 x 20,000 terrain", [](json& m) { m["layers"][0]["image"] = "Huge.png"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"maps/Huge.png\" is 20000 x 20000 pixels; at most 16384 on a side "
       "and 67108864 in all"},
      {"a terrain within each side but not in all", [](json& m) { m["layers"][0]["image"] = "Thin.png"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"maps/Thin.png\" is 16384 x 16384 pixels; at most 16384 on a side "
       "and 67108864 in all"},
      {"an image that is no PNG", [](json& m) { m["layers"][0]["image"] = "Text.png"; },
       "maps/Tiny.tmj: layer 'Terrain': image \"maps/Text.png\" is not a PNG file"},
      {"a width of two billion tiles", [](json& m) { m["width"] = 2000000000; },
       "maps/Tiny.tmj: the map is 64000000000 x 320 pixels; at most 16384 on a side"},
      {"a tile size of 0", [](json& m) { m["tilewidth"] = 0; },
       "maps/Tiny.tmj: the map needs a positive width, height, tilewidth and tileheight"},
      {"huge tiles", [](json& m) { m["tilewidth"] = m["tileheight"] = 100000; },
       "maps/Tiny.tmj: tiles of 100000 x 100000 pixels; at most 1024 on a side"},
      // Within the assets, by a detour: read, and the map fails later for what it lacks.
      {"a path that climbs and comes back", [](json& m) { m["layers"][0]["image"] = "../maps/Small.png"; },
       "maps/Tiny.tmj: has 0 player spawn points, needs 8"},
  };
  for (const auto& c : cases) {
    json map = Map("Small.png");
    c.change(map);
    try {
      bb::GameMapLoader::Parse(map.dump(), "maps/Tiny.tmj");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const bb::MapLoadError& error) {
      EXPECT_EQ(std::string(error.what()), c.expected) << c.what;
    }
  }
}

}  // namespace
