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

std::vector<Outline> TerrainOutline::Trace(const TerrainMask& mask, PixelRect region) {
  std::vector<Outline> outlines;
  if (region.Empty()) return outlines;
  const int w = region.width, h = region.height;
  const int x0 = region.x;
  const int j0 = mask.height() - region.y - h;  // the region's bottom row, counted upward
  const int stride = w + 2;

  // Samples with a border of forced-empty pixels around the region; sample (i, j) is at [(j+1)*stride + i+1].
  // The buffers are reused between calls: a rebuild traces a few chunks, and allocating them each time cost
  // more than the tracing.
  thread_local std::vector<std::uint8_t> sampleBuffer;
  thread_local std::vector<int> nextBuffer;
  // Plain references: every use of a thread_local object itself goes through its guard.
  std::vector<std::uint8_t>& samples = sampleBuffer;
  std::vector<int>& next = nextBuffer;
  samples.assign(static_cast<std::size_t>(stride) * (h + 2), 0);
  for (int j = 0; j < h; ++j) {
    int row = mask.height() - 1 - (j0 + j);
    std::uint8_t* out = &samples[(j + 1) * stride + 1];
    for (int i = 0; i < w; ++i) out[i] = mask.At(x0 + i, row) >= 128 ? 1 : 0;
  }
  const std::uint8_t* sampleData = samples.data();
  auto sample = [sampleData, stride](int i, int j) { return sampleData[(j + 1) * stride + i + 1]; };

  // Crossing points: bottom edges of cells (i in -1..w-1, j in -1..h) then left edges (i in -1..w, j in -1..h-1).
  const int horizontalCount = (h + 2) * (w + 1);
  const int verticalCount = (h + 1) * (w + 2);
  next.assign(static_cast<std::size_t>(horizontalCount + verticalCount), -1);
  auto horizontal = [&](int i, int j) { return (j + 1) * (w + 1) + (i + 1); };
  auto vertical = [&](int i, int j) { return horizontalCount + (j + 1) * (w + 2) + (i + 1); };
  auto where = [&](int id) -> OutlinePoint {
    if (id < horizontalCount) {
      int i = id % (w + 1) - 1, j = id / (w + 1) - 1;
      return {2 * (x0 + i) + 2, 2 * (j0 + j) + 1};
    }
    int v = id - horizontalCount;
    int i = v % (w + 2) - 1, j = v / (w + 2) - 1;
    return {2 * (x0 + i) + 1, 2 * (j0 + j) + 2};
  };

  thread_local std::vector<int> startBuffer;
  std::vector<int>& starts = startBuffer;
  starts.clear();
  auto cell = [&](int i, int j) {
    int index = sample(i, j) | sample(i + 1, j) << 1 | sample(i + 1, j + 1) << 2 | sample(i, j + 1) << 3;
    const CaseSegments& segments = Cases[index];
    if (segments.count == 0) return;
    auto id = [&](Edge edge) {
      switch (edge) {
        case Bottom: return horizontal(i, j);
        case Right: return vertical(i + 1, j);
        case Top: return horizontal(i, j + 1);
        case Left: return vertical(i, j);
      }
      return 0;
    };
    for (int s = 0; s < segments.count; ++s) {
      int from = id(segments.segments[s].from);
      next[from] = id(segments.segments[s].to);
      starts.push_back(from);
    }
  };
  for (int j = -1; j < h; ++j) {
    // Most rows of a chunk are all air or all ground: those cells have no crossings except at the borders.
    const std::uint8_t* below = sampleData + (j + 1) * stride + 1;
    const std::uint8_t* above = below + stride;
    bool anySolid = std::memchr(below, 1, w) || std::memchr(above, 1, w);
    if (!anySolid) continue;
    bool allSolid = !std::memchr(below, 0, w) && !std::memchr(above, 0, w);
    if (allSolid) {
      cell(-1, j);
      cell(w - 1, j);
      continue;
    }
    for (int i = -1; i < w; ++i) cell(i, j);
  }
  std::sort(starts.begin(), starts.end());

  for (int start : starts) {
    if (next[start] < 0) continue;
    Outline outline;
    int id = start;
    while (id >= 0 && next[id] >= 0) {
      outline.push_back(where(id));
      int following = next[id];
      next[id] = -1;
      id = following;
    }
    outlines.push_back(std::move(outline));
  }
  return outlines;
}

void TerrainOutline::Simplify(Outline& outline, int tolerance, int maskHeight, PixelRect region) {
  // Collinear points first: the traced outlines are mostly long runs of equal steps.
  bool changed = true;
  while (changed && outline.size() > 2) {
    changed = false;
    Outline kept;
    kept.reserve(outline.size());
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
      OutlinePoint previous = kept.empty() ? outline[(i + n - 1) % n] : kept.back();
      if (Cross(previous, outline[i], outline[(i + 1) % n]) == 0) {
        changed = true;
        continue;
      }
      kept.push_back(outline[i]);
    }
    outline = std::move(kept);
  }
  if (outline.size() < 4 || tolerance <= 0) return;

  const int left = 2 * region.x, right = 2 * (region.x + region.width);
  const int bottom = 2 * (maskHeight - region.y - region.height), top = 2 * (maskHeight - region.y);
  const std::size_t n = outline.size();
  std::vector<bool> keep(n, false);
  std::vector<std::size_t> anchors;
  for (std::size_t i = 0; i < n; ++i) {
    const OutlinePoint& p = outline[i];
    if (p.x == left || p.x == right || p.y == bottom || p.y == top) {
      keep[i] = true;
      anchors.push_back(i);
    }
  }
  if (anchors.empty()) {
    std::size_t farthest = 0;
    long long farthestDistance = -1;
    for (std::size_t i = 1; i < n; ++i) {
      long long dx = outline[i].x - outline[0].x, dy = outline[i].y - outline[0].y;
      if (dx * dx + dy * dy > farthestDistance) {
        farthestDistance = dx * dx + dy * dy;
        farthest = i;
      }
    }
    anchors = {0, farthest};
    keep[0] = keep[farthest] = true;
  }
  const long long toleranceSquared = static_cast<long long>(tolerance) * tolerance;
  for (std::size_t a = 0; a < anchors.size(); ++a) {
    std::size_t from = anchors[a];
    std::size_t to = anchors[(a + 1) % anchors.size()];
    if (anchors.size() == 1) to = from;  // one anchor: the whole loop from it back to it
    if (from == to) {
      // Split the loop at its point farthest from the anchor, then simplify both halves.
      std::size_t farthest = from;
      long long farthestDistance = -1;
      for (std::size_t i = 0; i < n; ++i) {
        long long dx = outline[i].x - outline[from].x, dy = outline[i].y - outline[from].y;
        if (dx * dx + dy * dy > farthestDistance) {
          farthestDistance = dx * dx + dy * dy;
          farthest = i;
        }
      }
      keep[farthest] = true;
      DouglasPeucker(outline, from, farthest, toleranceSquared, keep);
      DouglasPeucker(outline, farthest, from, toleranceSquared, keep);
      break;
    }
    DouglasPeucker(outline, from, to, toleranceSquared, keep);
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
