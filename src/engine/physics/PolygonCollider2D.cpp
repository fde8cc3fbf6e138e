/*
 * Turns a collider's corner points into Box2D polygon fixtures on a body. The points are offset,
 * scaled and placed, then wound counter-clockwise, which the convexity test and the ear clipping
 * rely on. A convex outline with few enough corners becomes one fixture; others are cut into
 * triangles with one fixture each.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1. Zero means they lie on one line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The sign tells the winding: a unit square gives 2 counter-clockwise and -2 clockwise.
float TwiceArea(const std::vector<b2Vec2>& points) {
  float sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const b2Vec2& a = points[i];
    const b2Vec2& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Box2D asserts on slivers and near-coincident corners; such pieces are left out.
bool Usable(const std::vector<b2Vec2>& points) {
  if (std::fabs(TwiceArea(points)) < 2e-4f) return false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (b2Distance(points[i], points[(i + 1) % points.size()]) < 2 * b2_linearSlop) return false;
  }
  return true;
}

bool IsConvex(const std::vector<b2Vec2>& points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Corners on a straight line give 0 and are accepted.
    if (Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) < 0) return false;
  }
  return true;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  // The edges count as inside, so a corner lying on the edge of an ear prevents the cut.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::array<b2Vec2, 3>> Triangulate(std::vector<b2Vec2> points) {
  std::vector<std::array<b2Vec2, 3>> triangles;
  std::size_t guard = points.size() * points.size();
  while (points.size() > 3 && guard-- > 0) {
    const std::size_t n = points.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      b2Vec2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
      // A corner that bends inwards or lies on a straight line cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InTriangle(points[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was clipped so far
  }
  if (points.size() == 3) triangles.push_back({points[0], points[1], points[2]});
  return triangles;
}

}  // namespace

void PolygonCollider2D::CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) {
  std::vector<b2Vec2> placed;
  for (const Vec2& p : points) placed.push_back(b2Mul(local, b2Vec2((p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y)));
  if (placed.size() < 3) {
    Log::Warning("Physics", "polygon collider on '{}' needs at least 3 points", gameObject().name);
    return;
  }
  // Mirroring through a negative scale also flips the winding, so it is checked after placing.
  if (TwiceArea(placed) < 0) std::reverse(placed.begin(), placed.end());
  if (placed.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && IsConvex(placed) && Usable(placed)) {
    b2PolygonShape shape;
    shape.Set(placed.data(), static_cast<int32>(placed.size()));
    AddFixture(body, shape);
    return;
  }
  for (const auto& triangle : Triangulate(placed)) {
    std::vector<b2Vec2> corners(triangle.begin(), triangle.end());
    // A sliver is skipped alone; the other triangles still get their fixtures.
    if (!Usable(corners)) continue;
    b2PolygonShape shape;
    shape.Set(corners.data(), 3);
    AddFixture(body, shape);
  }
}

}  // namespace engine
