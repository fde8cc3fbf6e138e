/*
 * Traces the borders between solid and empty pixels of small hand-made masks and checks the loops
 * that come back: position, direction, simplification, and agreement between chunk-wise and
 * whole-mask tracing. Masks are stored top row first while outline points have y up, in half-pixel
 * units. Simplify edits the outline it is given in place, so the tests copy points before calling
 * it when they need the original afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/terrain/TerrainOutline.h"

namespace {

using engine::Outline;
using engine::PixelRect;
using engine::TerrainMask;
using engine::TerrainOutline;

// A mask from rows of '#' (solid) and '.' (empty), top row first.
TerrainMask MaskOf(const std::vector<std::string>& rows) {
  // The width comes from the first row alone, so there must be at least one row and all rows must
  // be equally long.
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
  ASSERT_TRUE(outlines[0].closed);
  Outline outline = outlines[0].points;
  EXPECT_GT(TerrainOutline::TwiceArea(outline), 0) << "outer outlines run counter-clockwise";
  TerrainOutline::Simplify(outline, 0, true);
  // Pixel columns 1..4, rows 1..2 (y up: rows 1..2 from the bottom). The outline runs through the outer pixel
  // centres' midpoints to the empty ones: x from 2 to 10 half-pixels, corners chamfered by half a pixel.
  int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
  for (auto p : outline) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // A pixel's centre lies at 2 * column + 1 half-pixels. Column 1 is at 3 and the empty column 0
  // at 1, so the left edge is their midpoint 2; columns 4 and 5 at 9 and 11 give 10 on the right.
  EXPECT_EQ(minX, 2);
  EXPECT_EQ(maxX, 10);
  EXPECT_EQ(minY, 2);
  EXPECT_EQ(maxY, 6);
  EXPECT_EQ(outline.size(), 8u) << "straight runs are simplified away, the chamfered corners stay";
  TerrainOutline::Simplify(outline, 2, true);
  EXPECT_EQ(outline.size(), 4u) << "within a pixel of the outline, a block is four corners";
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
  // Direction is what tells a hole from solid ground, so a tracer returning two loops of the same
  // direction fails here even though the count of two is right.
  int counterClockwise = 0, clockwise = 0;
  for (const auto& outline : outlines) {
    (TerrainOutline::TwiceArea(outline.points) > 0 ? counterClockwise : clockwise)++;
  }
  EXPECT_EQ(counterClockwise, 1);
  EXPECT_EQ(clockwise, 1);
}

// The directed segments of traced pieces, as "x,y>x,y" strings.
std::multiset<std::string> Segments(const std::vector<engine::TracedOutline>& pieces) {
  // A multiset keeps duplicates, so a segment traced by two neighbouring chunks shows up as a
  // difference. The strings keep the direction too, so a reversed segment does not match.
  std::multiset<std::string> segments;
  for (const auto& piece : pieces) {
    const auto& p = piece.points;
    // A closed piece has one more segment, from its last point back to its first, which the modulo
    // below supplies.
    std::size_t count = piece.closed ? p.size() : p.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      segments.insert(std::to_string(a.x) + "," + std::to_string(a.y) + ">" + std::to_string(b.x) + "," + std::to_string(b.y));
    }
  }
  return segments;
}

TEST(TerrainOutline, ChunkPiecesTogetherAreExactlyTheWholeMasksOutline) {
  // Hills, a cave, a floating crumb and a hole on a chunk corner, over 3 x 2 chunks of 16 px.
  std::vector<std::uint8_t> alpha(48 * 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 48; ++x) {
      // The remainder is 0 to 10 and its third 0 to 3, so the ground starts between rows 13 and
      // 16. At x = 3, 21 % 11 = 10 gives 3, and row 16 is the first solid one.
      bool solid = y > 12 + (x * 7 % 11) / 3;
      if ((x - 20) * (x - 20) + (y - 24) * (y - 24) < 12) solid = false;
      if ((x - 32) * (x - 32) + (y - 16) * (y - 16) < 5) solid = false;
      if (x >= 40 && x < 43 && y >= 3 && y < 5) solid = true;
      alpha[y * 48 + x] = solid ? 255 : 0;
    }
  }
  TerrainMask mask(48, 32, alpha);
  auto whole = TerrainOutline::Trace(mask, Whole(mask));
  std::vector<engine::TracedOutline> chunked;
  for (int cy = 0; cy < 2; ++cy) {
    for (int cx = 0; cx < 3; ++cx) {
      for (auto& piece : TerrainOutline::Trace(mask, {cx * 16, cy * 16, 16, 16})) chunked.push_back(piece);
    }
  }
  EXPECT_EQ(Segments(chunked), Segments(whole)) << "no seam edges, nothing missing";
  // Each open piece's ghosts are the points where the neighbouring pieces go on.
  std::map<std::pair<int, int>, std::pair<int, int>> following;
  for (const auto& s : Segments(whole)) {
    int ax, ay, bx, by;
    std::sscanf(s.c_str(), "%d,%d>%d,%d", &ax, &ay, &bx, &by);
    following[{ax, ay}] = {bx, by};
  }
  int open = 0;
  for (const auto& piece : chunked) {
    if (piece.closed) continue;
    ++open;
    auto first = piece.points.front(), last = piece.points.back();
    // The ghost before the piece must lead to its first point, and its last point must lead to the
    // ghost after it. A point missing from the whole outline reads as (0, 0) here.
    auto entering = following[std::make_pair(piece.before.x, piece.before.y)];
    auto leaving = following[std::make_pair(last.x, last.y)];
    EXPECT_EQ(entering, std::make_pair(first.x, first.y));
    EXPECT_EQ(leaving, std::make_pair(piece.after.x, piece.after.y));
  }
  // Without enough open pieces the loop above would pass having checked little.
  EXPECT_GT(open, 4);
}

TEST(TerrainOutline, SimplifyingKeepsTheEndsOfOpenPieces) {
  engine::Outline staircase;
  // The points run (0, 0), (3, 1), (4, 2), (7, 3) and so on to (39, 19). They stay within one unit
  // of a straight line, well inside the tolerance of 2, so nearly all inner points can go.
  for (int i = 0; i < 20; ++i) staircase.push_back({2 * i + (i % 2), i});
  engine::Outline open = staircase;
  TerrainOutline::Simplify(open, 2, false);
  EXPECT_EQ(open.front(), staircase.front());
  EXPECT_EQ(open.back(), staircase.back());
  EXPECT_LT(open.size(), 5u);
}

TEST(TerrainOutline, DiagonalTouchingPixelsStaySeparateLoops) {
  // The two pixels share just a corner; a tracer that joined across it would return one loop
  // instead of two.
  TerrainMask mask = MaskOf({
      "....",
      ".#..",
      "..#.",
      "....",
  });
  EXPECT_EQ(TerrainOutline::Trace(mask, Whole(mask)).size(), 2u);
}

}  // namespace
