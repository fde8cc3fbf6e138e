#include <gtest/gtest.h>

#include <algorithm>

#include "engine/terrain/TerrainOutline.h"

namespace {

using engine::Outline;
using engine::PixelRect;
using engine::TerrainMask;
using engine::TerrainOutline;

// A mask from rows of '#' (solid) and '.' (empty), top row first.
TerrainMask MaskOf(const std::vector<std::string>& rows) {
  int height = static_cast<int>(rows.size());
  int width = static_cast<int>(rows[0].size());
  std::vector<std::uint8_t> alpha;
  for (const auto& row : rows) {
    for (char c : row) alpha.push_back(c == '#' ? 255 : 0);
  }
  return TerrainMask(width, height, alpha);
}

PixelRect Whole(const TerrainMask& mask) { return {0, 0, mask.width(), mask.height()}; }

TEST(TerrainOutline, SolidBlockGivesOneCounterClockwiseLoopOnThePixelEdges) {
  TerrainMask mask = MaskOf({
      "......",
      ".####.",
      ".####.",
      "......",
  });
  auto outlines = TerrainOutline::Trace(mask, Whole(mask));
  ASSERT_EQ(outlines.size(), 1u);
  Outline outline = outlines[0];
  EXPECT_GT(TerrainOutline::TwiceArea(outline), 0) << "outer outlines run counter-clockwise";
  TerrainOutline::Simplify(outline, 2, mask.height(), Whole(mask));
  // Pixel columns 1..4, rows 1..2 (y up: rows 1..2 from the bottom). The outline runs through the outer pixel
  // centres' midpoints to the empty ones: x from 2 to 10 half-pixels, corners chamfered by half a pixel.
  int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
  for (auto p : outline) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(minX, 2);
  EXPECT_EQ(maxX, 10);
  EXPECT_EQ(minY, 2);
  EXPECT_EQ(maxY, 6);
  EXPECT_LE(outline.size(), 8u) << "straight runs are simplified away";
}

TEST(TerrainOutline, HoleRunsClockwiseInsideItsOuterLoop) {
  TerrainMask mask = MaskOf({
      "#######",
      "#######",
      "##...##",
      "##...##",
      "#######",
      "#######",
  });
  auto outlines = TerrainOutline::Trace(mask, Whole(mask));
  ASSERT_EQ(outlines.size(), 2u);
  int counterClockwise = 0, clockwise = 0;
  for (const auto& outline : outlines) {
    (TerrainOutline::TwiceArea(outline) > 0 ? counterClockwise : clockwise)++;
  }
  EXPECT_EQ(counterClockwise, 1);
  EXPECT_EQ(clockwise, 1);
}

TEST(TerrainOutline, NeighbouringRegionsCloseOnTheirSharedBorderAtTheSamePoints) {
  TerrainMask mask = MaskOf({
      "........",
      "........",
      "########",
      "########",
  });
  PixelRect left{0, 0, 4, 4}, right{4, 0, 4, 4};
  auto a = TerrainOutline::Trace(mask, left);
  auto b = TerrainOutline::Trace(mask, right);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  TerrainOutline::Simplify(a[0], 2, mask.height(), left);
  TerrainOutline::Simplify(b[0], 2, mask.height(), right);
  // Both loops end on the border x = 4 pixels (8 half-pixels) at the same heights.
  auto onBorder = [](const Outline& outline) {
    std::vector<int> ys;
    for (auto p : outline) {
      if (p.x == 8) ys.push_back(p.y);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  EXPECT_FALSE(onBorder(a[0]).empty());
  EXPECT_EQ(onBorder(a[0]), onBorder(b[0]));
}

TEST(TerrainOutline, DiagonalTouchingPixelsStaySeparateLoops) {
  TerrainMask mask = MaskOf({
      "....",
      ".#..",
      "..#.",
      "....",
  });
  EXPECT_EQ(TerrainOutline::Trace(mask, Whole(mask)).size(), 2u);
}

}  // namespace
