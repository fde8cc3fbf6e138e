#pragma once
// Painting a map's pictures with the art's textures: the terrain (its alpha is exactly the map's shape), the
// tunnel wall behind it and the background.
#include <cstdint>
#include <vector>

#include "Art.h"
#include "Canvas.h"

namespace mapgen {

// A map's shape sampled at pixel centres (rows from the top), and which of its empty pixels are open to the
// sky rather than closed caves.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> solid, open;
  bool Solid(int x, int y) const { return solid[static_cast<std::size_t>(y) * width + x] != 0; }
  bool Open(int x, int y) const { return open[static_cast<std::size_t>(y) * width + x] != 0; }
};

// Empty pixels reached from the top row through empty pixels (sideways and up and down) are open.
Mask MakeMask(const Shape& shape, int widthPx, int heightPx, float pixelsPerUnit);

struct TerrainLook {
  const Image* fill = nullptr;   // the body of the ground
  const Image* patch = nullptr;  // pockets of a second material through the body
  float patchThreshold = 0.7f;   // noise above this is patch; higher means fewer, smaller pockets
  bool grassOnTop = true;        // grass on fill tops (patch tops always get the crust)
};

// Fills the mask with the look's textures at their own scale, grass along tops under the open sky, crust on
// cave floors, rock tops and under overhangs, and a dark outline along every face. Empty pixels stay
// transparent.
Image PaintTerrain(const Mask& mask, float pixelsPerUnit, const MapArt& art, const TerrainLook& look,
                   std::uint32_t seed);
// The tunnel wall seen where the terrain is dug away: the terrain's solid area in the tunnel texture.
Image PaintTerrainBack(const Image& terrain, const MapArt& art);
// Sky (its gradient stretched over the picture, the clouds at their own size), then mountains and hills
// standing on a horizon `horizon` metres above the bottom; closed caves show the tunnel wall. Opaque.
Image PaintBackground(const Mask& mask, float pixelsPerUnit, const MapArt& art, float horizon, std::uint32_t seed);

}  // namespace mapgen
