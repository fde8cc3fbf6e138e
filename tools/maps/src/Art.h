#pragma once
// The art's terrain textures and background layers, read from the committed sprite sheets (assets/sprites,
// located and measured through assets/data/SpriteSheets.json), as inputs for painting the maps.
#include <string>

#include "Canvas.h"

namespace mapgen {

// A top or bottom edge strip: the rows from `surface` down lie inside the ground.
struct EdgeStrip {
  Image image{0, 0};
  int surface = 0;
};

struct MapArt {
  Image earth{0, 0}, rock{0, 0}, sand{0, 0}, tunnel{0, 0};
  EdgeStrip grass, crust;
  Image sky{0, 0}, mountains{0, 0}, hills{0, 0};
};

// Throws when the manifest, a sheet or its picture is missing.
MapArt LoadArt(const std::string& assetsFolder);

}  // namespace mapgen
