#pragma once
// Set-up shared by the benchmarks that play on a real map: a fast windowless application, the map's
// picture as plain RGBA rows, and that picture as the destructible ground the weapons and bots expect.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/terrain/DestructibleTerrain.h"

namespace benchsupport {

// The map pictures are drawn at 32 px a metre.
inline constexpr float PixelsPerMetre = 32;

struct MapPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows of width * 4 bytes, top row first
};

// A fast (virtual clock), windowless application's configuration.
engine::ApplicationConfig FastWindowless();

// The picture of that resource, converted to RGBA; ends the program with a message when it cannot be read,
// as no figure means anything without its map.
MapPixels LoadMapPixels(const std::string& resource = "maps/Meadow_terrain.png");

// A new "Terrain" object tagged as destructible ground, holding the pixels, its bottom-left corner at the
// origin so that the map spans [0, width / 32] x [0, height / 32] metres.
engine::DestructibleTerrain& AddGround(MapPixels map);

}  // namespace benchsupport
