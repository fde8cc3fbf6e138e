#include "engine/terrain/TerrainOutline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {

namespace {

enum Edge { Bottom, Right, Top, Left };
struct Segment {
  Edge from, to;
};
struct CaseSegments {
  int count;
  std::array<Segment, 2> segments;
};

// Index: bottom-left 1, bottom-right 2, top-right 4, top-left 8. Every segment keeps the solid corners on
// its left; the two saddles keep their solid corners apart.
constexpr std::array<CaseSegments, 16> Cases = {{
    {0, {}},
    {1, {{{Bottom, Left}}}},
    {1, {{{Right, Bottom}}}},
    {1, {{{Right, Left}}}},
    {1, {{{Top, Right}}}},
    {2, {{{Bottom, Left}, {Top, Right}}}},
    {1, {{{Top, Bottom}}}},
    {1, {{{Top, Left}}}},
    {1, {{{Left, Top}}}},
    {1, {{{Bottom, Top}}}},
    {2, {{{Right, Bottom}, {Left, Top}}}},
    {1, {{{Right, Top}}}},
    {1, {{{Left, Right}}}},
    {1, {{{Bottom, Right}}}},
    {1, {{{Left, Bottom}}}},
    {0, {}},
}};

long long Cross(OutlinePoint o, OutlinePoint a, OutlinePoint b) {
  return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
}

// Whether p lies farther than `tolerance` from the segment a-b, in exact integer arithmetic.
bool FartherThan(OutlinePoint p, OutlinePoint a, OutlinePoint b, long long toleranceSquared, long long& measure,
                 long long& scale) {
  long long dx = b.x - a.x, dy = b.y - a.y;
  long long px = p.x - a.x, py = p.y - a.y;
  long long lengthSquared = dx * dx + dy * dy;
  long long dot = px * dx + py * dy;
  if (lengthSquared == 0 || dot <= 0) {
    measure = px * px + py * py;
    scale = 1;
  } else if (dot >= lengthSquared) {
    long long qx = p.x - b.x, qy = p.y - b.y;
    measure = qx * qx + qy * qy;
    scale = 1;
  } else {
    long long cross = px * dy - py * dx;
    measure = cross * cross;
    scale = lengthSquared;
  }
  return measure > toleranceSquared * scale;
}

void DouglasPeucker(const Outline& points, std::size_t first, std::size_t last, long long toleranceSquared,
                    std::vector<bool>& keep) {
  std::vector<std::pair<std::size_t, std::size_t>> stack{{first, last}};
  const std::size_t n = points.size();
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    std::size_t span = (b + n - a) % n;
    if (span < 2) continue;
    std::size_t best = n;
    double bestDistance = 0;
    for (std::size_t step = 1; step < span; ++step) {
      std::size_t i = (a + step) % n;
      long long measure, scale;
      if (!FartherThan(points[i], points[a], points[b], toleranceSquared, measure, scale)) continue;
      // Correctly rounded division of exact integers: the same choice on every machine.
      double distance = static_cast<double>(measure) / static_cast<double>(scale);
      if (best == n || distance > bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    if (best == n) continue;
    keep[best] = true;
    stack.push_back({a, best});
    stack.push_back({best, b});
  }
}

}  // namespace

std::vector<TracedOutline> TerrainOutline::Trace(const TerrainMask& mask, PixelRect region) {
  std::vector<TracedOutline> outlines;
  if (region.Empty()) return outlines;
  const int maskHeight = mask.height();
  // Owned cells, counted upward from the bottom; cell (i, j) spans pixel centres i..i+1 and j..j+1.
  const int j0 = maskHeight - region.y - region.height;
  const int cellLeft = region.x == 0 ? -1 : region.x;
  const int cellRight = region.x + region.width - 1;
  const int cellBottom = j0 == 0 ? -1 : j0;
  const int cellTop = j0 + region.height - 1;
  // One ring of foreign cells around them shows where each piece goes on outside.
  const int sampleLeft = cellLeft - 1, sampleBottom = cellBottom - 1;
  const int sampleWidth = cellRight + 2 - sampleLeft + 1;
  const int sampleHeight = cellTop + 2 - sampleBottom + 1;

  // The buffers are reused between calls: a rebuild traces a few chunks, and allocating them each time cost
  // more than the tracing. Plain references, because every use of a thread_local goes through its guard.
  thread_local std::vector<std::uint8_t> sampleBuffer;
  thread_local std::vector<int> nextBuffer, previousBuffer, startBuffer;
  thread_local std::vector<std::uint8_t> ownedBuffer;
  std::vector<std::uint8_t>& samples = sampleBuffer;
  std::vector<int>& next = nextBuffer;
  std::vector<int>& previous = previousBuffer;
  std::vector<int>& starts = startBuffer;
  std::vector<std::uint8_t>& owned = ownedBuffer;

  samples.assign(static_cast<std::size_t>(sampleWidth) * sampleHeight, 0);
  for (int sj = 0; sj < sampleHeight; ++sj) {
    int row = maskHeight - 1 - (sampleBottom + sj);
    if (row < 0 || row >= maskHeight) continue;
    std::uint8_t* out = &samples[static_cast<std::size_t>(sj) * sampleWidth];
    for (int si = 0; si < sampleWidth; ++si) {
      int x = sampleLeft + si;
      out[si] = (x >= 0 && x < mask.width() && mask.At(x, row) >= 128) ? 1 : 0;
    }
  }
  const std::uint8_t* sampleData = samples.data();
  auto sample = [&](int i, int j) { return sampleData[(j - sampleBottom) * sampleWidth + (i - sampleLeft)]; };

  // Crossing points by their half-pixel position relative to the sample grid's corner.
  const int pointsAcross = 2 * sampleWidth + 1;
  const std::size_t pointCount = static_cast<std::size_t>(pointsAcross) * (2 * sampleHeight + 1);
  next.assign(pointCount, -1);
  previous.assign(pointCount, -1);
  owned.assign(pointCount, 0);
  starts.clear();
  auto idOf = [&](int x, int y) { return (y - 2 * sampleBottom) * pointsAcross + (x - 2 * sampleLeft); };
  auto where = [&](int id) -> OutlinePoint {
    return {id % pointsAcross + 2 * sampleLeft, id / pointsAcross + 2 * sampleBottom};
  };

  for (int j = cellBottom - 1; j <= cellTop + 1; ++j) {
    // Rows of all air or all ground have no crossings: most rows of a chunk are one or the other.
    const std::uint8_t* below = sampleData + (j - sampleBottom) * sampleWidth;
    const std::uint8_t* above = below + sampleWidth;
    if (!std::memchr(below, 1, sampleWidth) && !std::memchr(above, 1, sampleWidth)) continue;
    if (!std::memchr(below, 0, sampleWidth) && !std::memchr(above, 0, sampleWidth)) continue;
    const bool rowOwned = j >= cellBottom && j <= cellTop;
    for (int i = cellLeft - 1; i <= cellRight + 1; ++i) {
      int index = sample(i, j) | sample(i + 1, j) << 1 | sample(i + 1, j + 1) << 2 | sample(i, j + 1) << 3;
      const CaseSegments& cell = Cases[index];
      if (cell.count == 0) continue;
      const bool mine = rowOwned && i >= cellLeft && i <= cellRight;
      const int gx = 2 * i, gy = 2 * j;
      auto id = [&](Edge edge) {
        switch (edge) {
          case Bottom: return idOf(gx + 2, gy + 1);
          case Right: return idOf(gx + 3, gy + 2);
          case Top: return idOf(gx + 2, gy + 3);
          case Left: return idOf(gx + 1, gy + 2);
        }
        return 0;
      };
      for (int k = 0; k < cell.count; ++k) {
        int from = id(cell.segments[k].from), to = id(cell.segments[k].to);
        next[from] = to;
        previous[to] = from;
        if (mine) {
          owned[from] = 1;
          starts.push_back(from);
        }
      }
    }
  }
  std::sort(starts.begin(), starts.end());

  // Pieces that enter from outside first, then the loops that stay inside.
  for (int start : starts) {
    int before = previous[start];
    if (!owned[start] || before < 0 || owned[before]) continue;
    TracedOutline piece;
    piece.closed = false;
    piece.before = where(before);
    int id = start;
    piece.points.push_back(where(id));
    while (owned[id]) {
      owned[id] = 0;
      id = next[id];
      piece.points.push_back(where(id));
    }
    piece.after = next[id] >= 0 ? where(next[id]) : where(id);
    outlines.push_back(std::move(piece));
  }
  for (int start : starts) {
    if (!owned[start]) continue;
    TracedOutline loop;
    int id = start;
    while (id >= 0 && owned[id]) {
      owned[id] = 0;
      loop.points.push_back(where(id));
      id = next[id];
    }
    outlines.push_back(std::move(loop));
  }
  return outlines;
}

void TerrainOutline::Simplify(Outline& outline, int tolerance, bool closed) {
  // Collinear points first: the traced outlines are mostly long runs of equal steps. The ends of an open
  // piece always stay.
  bool changed = true;
  while (changed && outline.size() > 2) {
    changed = false;
    Outline kept;
    kept.reserve(outline.size());
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!closed && (i == 0 || i + 1 == n)) {
        kept.push_back(outline[i]);
        continue;
      }
      OutlinePoint previous = kept.empty() ? outline[(i + n - 1) % n] : kept.back();
      if (Cross(previous, outline[i], outline[(i + 1) % n]) == 0) {
        changed = true;
        continue;
      }
      kept.push_back(outline[i]);
    }
    outline = std::move(kept);
  }
  if (outline.size() < 3 || tolerance <= 0) return;
  const long long toleranceSquared = static_cast<long long>(tolerance) * tolerance;
  const std::size_t n = outline.size();
  std::vector<bool> keep(n, false);
  if (!closed) {
    keep[0] = keep[n - 1] = true;
    DouglasPeucker(outline, 0, n - 1, toleranceSquared, keep);
  } else {
    if (n < 4) return;
    // Split the loop at its first point and the point farthest from it, then simplify both halves.
    std::size_t farthest = 0;
    long long farthestDistance = -1;
    for (std::size_t i = 1; i < n; ++i) {
      long long dx = outline[i].x - outline[0].x, dy = outline[i].y - outline[0].y;
      if (dx * dx + dy * dy > farthestDistance) {
        farthestDistance = dx * dx + dy * dy;
        farthest = i;
      }
    }
    keep[0] = keep[farthest] = true;
    DouglasPeucker(outline, 0, farthest, toleranceSquared, keep);
    DouglasPeucker(outline, farthest, 0, toleranceSquared, keep);
  }
  Outline simplified;
  for (std::size_t i = 0; i < n; ++i) {
    if (keep[i]) simplified.push_back(outline[i]);
  }
  outline = std::move(simplified);
}

long long TerrainOutline::TwiceArea(const Outline& outline) {
  long long sum = 0;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const OutlinePoint& a = outline[i];
    const OutlinePoint& b = outline[(i + 1) % n];
    sum += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
  }
  return sum;
}

}  // namespace engine
