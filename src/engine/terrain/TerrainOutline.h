#pragma once
// Outlines of the solid pixels of a mask region, by marching squares over pixel centres. Coordinates are
// integer half-pixels with y pointing up, measured from the mask's bottom-left corner, so tracing and
// simplifying need no floating point and give the same points on every machine.
#include <cstdint>
#include <vector>

#include "engine/terrain/TerrainMask.h"

namespace engine {

struct OutlinePoint {
  int x = 0, y = 0;
  bool operator==(const OutlinePoint&) const = default;
};
using Outline = std::vector<OutlinePoint>;

// A piece of the mask's outline: a closed loop, or the part of a longer outline that runs through the
// region, from where it enters to where it leaves; `before` and `after` are then the outline's points just
// outside the region at either end (where the neighbouring region's piece goes on).
struct TracedOutline {
  Outline points;
  bool closed = true;
  OutlinePoint before, after;
};

class TerrainOutline {
 public:
  // The outline of the mask's solid pixels (row 0 at the top), cut to `region`: marching squares over pixel
  // centres, each cell belonging to the region of its bottom-left pixel (cells along the mask's left and
  // bottom sides to the regions there). Tracing neighbouring regions gives pieces of one and the same outline
  // that meet end to end, so there is no edge along a seam. Outer outlines run counter-clockwise, holes
  // clockwise (solid always on the left).
  static std::vector<TracedOutline> Trace(const TerrainMask& mask, PixelRect region);

  // Drops collinear points, then points closer than `tolerance` half-pixels to the simplified line
  // (Douglas-Peucker). An open piece keeps both ends, so neighbouring pieces still meet.
  static void Simplify(Outline& outline, int tolerance, bool closed);

  // Twice the signed area in square half-pixels: positive for counter-clockwise outlines.
  static long long TwiceArea(const Outline& outline);
};

}  // namespace engine
