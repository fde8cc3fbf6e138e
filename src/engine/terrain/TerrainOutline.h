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

class TerrainOutline {
 public:
  // Closed outlines of the solid pixels inside `region` (row 0 at the top, as the mask). Pixels outside the
  // region count as empty, so each region's outlines close on its own borders and neighbouring regions meet
  // along a shared line. Outer outlines run counter-clockwise, holes clockwise (solid always on the left).
  static std::vector<Outline> Trace(const TerrainMask& mask, PixelRect region);

  // Drops collinear points, then points closer than `tolerance` half-pixels to the simplified line
  // (Douglas-Peucker). Points on the region's border lines are kept, so neighbouring regions still meet at
  // the same points after simplifying.
  static void Simplify(Outline& outline, int tolerance, int maskHeight, PixelRect region);

  // Twice the signed area in square half-pixels: positive for counter-clockwise outlines.
  static long long TwiceArea(const Outline& outline);
};

}  // namespace engine
