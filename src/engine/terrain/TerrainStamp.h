#pragma once
// The shape a terrain cut clears: a square integer mask, made once and scaled to each cut by integer
// nearest-neighbour sampling, so that every machine clears exactly the same pixels.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TerrainStamp {
 public:
  // A stamp from an alpha image (row 0 at the top); pixels with alpha >= 128 are part of the shape.
  TerrainStamp(int width, int height, std::vector<std::uint8_t> alpha);

  // The round stamp: a disc filling the cut's box (an ellipse when the box is not square).
  static const TerrainStamp& Round();
  // The square stamp: the whole cut box.
  static const TerrainStamp& Square();

  int width() const { return width_; }
  int height() const { return height_; }
  bool Covers(int x, int y) const { return alpha_[static_cast<std::size_t>(y) * width_ + x] >= 128; }

  // Whether pixel (x, y) of a cut box of boxWidth x boxHeight pixels (row 0 at the top) is cleared.
  bool CoversScaled(int x, int y, int boxWidth, int boxHeight) const {
    int u = static_cast<int>((2LL * x + 1) * width_ / (2LL * boxWidth));
    int v = static_cast<int>((2LL * y + 1) * height_ / (2LL * boxHeight));
    return Covers(u, v);
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> alpha_;
};

}  // namespace engine
