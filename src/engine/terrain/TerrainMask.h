#pragma once
// The solid/empty mask of one terrain piece: one byte per pixel, row 0 at the top, solid when >= 128.
// Cuts are pure functions of (mask, cut): the same cuts in the same order give the same bytes everywhere.
#include <cstdint>
#include <vector>

#include "engine/terrain/TerrainStamp.h"

namespace engine {

// A rectangle of pixels: [x, x + width) x [y, y + height), row 0 at the top. Empty when either size is <= 0.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

class TerrainMask {
 public:
  TerrainMask() = default;
  TerrainMask(int width, int height, std::vector<std::uint8_t> alpha);
  // A mask taken from the alpha channel of RGBA pixels (4 bytes a pixel, rows top to bottom).
  static TerrainMask FromRgba(int width, int height, const std::uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t At(int x, int y) const { return alpha_[static_cast<std::size_t>(y) * width_ + x]; }
  // Outside the mask counts as empty.
  bool IsSolid(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && At(x, y) >= 128;
  }
  const std::vector<std::uint8_t>& bytes() const { return alpha_; }

  // Clears the pixels of `box` that the stamp (scaled to the box) covers. Returns the bounding box of the
  // pixels it changed (empty when the cut misses the mask or falls where every pixel is clear already);
  // pixels outside the mask are ignored.
  PixelRect Cut(const TerrainStamp& stamp, PixelRect box);

  // FNV-1a over the size and every byte: equal for equal masks, so clients and tests can compare terrain.
  std::uint64_t Hash() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> alpha_;
};

}  // namespace engine
