/*
 * Stores a terrain piece's alpha bytes, clears them where a stamp covers them and hashes the
 * result. Cut and Hash use integer arithmetic only, so machines do not drift apart through
 * rounding.
 */
#include "engine/terrain/TerrainMask.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

TerrainMask::TerrainMask(int width, int height, std::vector<std::uint8_t> alpha)
    : width_(width), height_(height), alpha_(std::move(alpha)) {
  assert(width >= 0 && height >= 0 && "mask size must not be negative");
  // Checks `alpha_`, as the parameter has already been moved from.
  assert(alpha_.size() == static_cast<std::size_t>(width) * height && "mask bytes must be width x height");
}

TerrainMask TerrainMask::FromRgba(int width, int height, const std::uint8_t* rgba) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
  return TerrainMask(width, height, std::move(alpha));
}

PixelRect TerrainMask::Cut(const TerrainStamp& stamp, PixelRect box) {
  if (box.Empty()) return {};
  // Only the loop bounds are clipped. The mapping below keeps the full box, so a cut hanging over
  // the edge is not squeezed.
  int left = std::max(box.x, 0);
  int top = std::max(box.y, 0);
  int right = std::min(box.x + box.width, width_);
  int bottom = std::min(box.y + box.height, height_);
  if (left >= right || top >= bottom) return {};
  // The bounds start inside out, so the first changed pixel sets all four; if none changes, left
  // stays beyond right and the result is empty.
  int changedLeft = right, changedTop = bottom, changedRight = left, changedBottom = top;
  // The stamp's column of each pixel column, worked out once per cut rather than once per pixel (the same
  // nearest-neighbour mapping as TerrainStamp::CoversScaled).
  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(right - left));
  // Samples at pixel centres: for a box 8 wide and a stamp 4 wide, offset 2 gives 5 * 4 / 16 = 1
  // and offset 7 gives 15 * 4 / 16 = 3, so the index stays below the stamp's width.
  for (int x = left; x < right; ++x)
    columns[static_cast<std::size_t>(x - left)] =
        static_cast<int>((2LL * (x - box.x) + 1) * stamp.width() / (2LL * box.width));
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* row = alpha_.data() + static_cast<std::size_t>(y) * width_;
    const int v = static_cast<int>((2LL * (y - box.y) + 1) * stamp.height() / (2LL * box.height));
    for (int x = left; x < right; ++x) {
      if (row[x] == 0 || !stamp.Covers(columns[static_cast<std::size_t>(x - left)], v)) continue;
      row[x] = 0;
      changedLeft = std::min(changedLeft, x);
      changedRight = std::max(changedRight, x + 1);
      changedTop = std::min(changedTop, y);
      changedBottom = std::max(changedBottom, y + 1);
    }
  }
  if (changedLeft >= changedRight) return {};
  return {changedLeft, changedTop, changedRight - changedLeft, changedBottom - changedTop};
}

std::uint64_t TerrainMask::Hash() const {
  std::uint64_t hash = 14695981039346656037ULL;
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  };
  // The size goes in low byte first, whatever the machine's byte order: 300 gives 44, 1, 0, 0. It
  // also tells a 2 x 8 mask from an 8 x 2 one with equal bytes.
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(width_ >> shift));
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(height_ >> shift));
  for (std::uint8_t byte : alpha_) mix(byte);
  return hash;
}

}  // namespace engine
