/*
 * Builds the two ready-made cut shapes: a disc rasterised once with integers, and a single solid
 * pixel that scales to a full box.
 */
#include "engine/terrain/TerrainStamp.h"

#include <cassert>
#include <utility>

namespace engine {

namespace {
constexpr int StampResolution = 64;

TerrainStamp MakeRound() {
  std::vector<std::uint8_t> alpha(StampResolution * StampResolution, 0);
  // Pixel centres in half-pixel units, so the disc is symmetric and needs no floating point.
  const long long radiusSquared = static_cast<long long>(StampResolution) * StampResolution;
  for (int y = 0; y < StampResolution; ++y) {
    for (int x = 0; x < StampResolution; ++x) {
      // Across a row of 64 pixels dx runs from -63 to 63 in steps of 2. In the top row dy is -63,
      // so only dx of -11 to 11 passes: pixels 26 to 37.
      long long dx = 2 * x + 1 - StampResolution;
      long long dy = 2 * y + 1 - StampResolution;
      if (dx * dx + dy * dy <= radiusSquared) alpha[y * StampResolution + x] = 255;
    }
  }
  return TerrainStamp(StampResolution, StampResolution, std::move(alpha));
}
}  // namespace

TerrainStamp::TerrainStamp(int width, int height, std::vector<std::uint8_t> alpha)
    : width_(width), height_(height), alpha_(std::move(alpha)) {
  assert(width > 0 && height > 0 && "a stamp needs at least one pixel");
  assert(alpha_.size() == static_cast<std::size_t>(width) * height && "stamp alpha must be width x height");
}

const TerrainStamp& TerrainStamp::Round() {
  static const TerrainStamp stamp = MakeRound();
  return stamp;
}

const TerrainStamp& TerrainStamp::Square() {
  // One pixel is enough because CoversScaled maps each coordinate inside the box to 0.
  static const TerrainStamp stamp(1, 1, {255});
  return stamp;
}

}  // namespace engine
