#include "engine/terrain/TerrainPiece.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/terrain/TerrainOutline.h"

namespace engine {

TerrainPiece::TerrainPiece(b2World& world, int width, int height, std::vector<std::uint8_t> rgba,
                           TerrainPieceSettings settings)
    : world_(world), settings_(settings), colour_(std::move(rgba)) {
  assert(colour_.size() == static_cast<std::size_t>(width) * height * 4 &&
         "terrain pixels must be width x height RGBA");
  assert(settings_.chunkSize > 0 && settings_.pixelsPerUnit > 0 && "terrain needs a chunk size and a scale");
  mask_ = TerrainMask::FromRgba(width, height, colour_.data());
  columns_ = (width + settings_.chunkSize - 1) / settings_.chunkSize;
  rows_ = (height + settings_.chunkSize - 1) / settings_.chunkSize;
  chunks_.resize(static_cast<std::size_t>(columns_) * rows_);

  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.userData.pointer = settings_.userData;
  body_ = world_.CreateBody(&bodyDef);
  for (int i = 0; i < chunkCount(); ++i) {
    RebuildChunk(i);
  }
}

TerrainPiece::~TerrainPiece() {
  if (body_) world_.DestroyBody(body_);
}

void TerrainPiece::QueueCut(const TerrainCut& cut) { queue_.push_back(cut); }

const std::vector<int>& TerrainPiece::Cut(const TerrainCut& cut) {
  QueueCut(cut);
  return ApplyQueuedCuts();
}

PixelRect TerrainPiece::CutBox(const TerrainCut& cut) const {
  const float ppu = settings_.pixelsPerUnit;
  if (!(cut.size.x > 0) || !(cut.size.y > 0)) return {};
  int boxWidth = std::max(1, static_cast<int>(std::lround(cut.size.x * ppu)));
  int boxHeight = std::max(1, static_cast<int>(std::lround(cut.size.y * ppu)));
  double centreX = (static_cast<double>(cut.center.x) - settings_.topLeft.x) * ppu;
  double centreY = (static_cast<double>(settings_.topLeft.y) - cut.center.y) * ppu;
  // Far-away cuts would overflow the pixel arithmetic; they cannot touch the piece anyway.
  if (!(std::fabs(centreX) < 1e8) || !(std::fabs(centreY) < 1e8)) return {};
  int left = static_cast<int>(std::floor(centreX - boxWidth * 0.5 + 0.5));
  int top = static_cast<int>(std::floor(centreY - boxHeight * 0.5 + 0.5));
  return {left, top, boxWidth, boxHeight};
}

void TerrainPiece::MarkChunks(PixelRect box, bool Chunk::*flag) {
  if (box.Empty()) return;
  const int size = settings_.chunkSize;
  // A chunk's outline pieces depend on its pixels and, through the cells and ghost points along its border,
  // on the two nearest pixels of its neighbours: chunks within two pixels of a change are rebuilt.
  const int margin = 2;
  const int left = std::max(box.x - margin, 0), top = std::max(box.y - margin, 0);
  const int right = std::min(box.x + box.width - 1 + margin, mask_.width() - 1);
  const int lowest = std::min(box.y + box.height - 1 + margin, mask_.height() - 1);
  if (left > right || top > lowest) return;
  for (int cy = top / size; cy <= lowest / size; ++cy) {
    for (int cx = left / size; cx <= right / size; ++cx) {
      chunks_[cy * columns_ + cx].*flag = true;
    }
  }
}

const std::vector<int>& TerrainPiece::ApplyQueuedCuts() {
  rebuilt_.clear();
  for (const TerrainCut& cut : queue_) {
    const TerrainStamp& stamp = cut.stamp ? *cut.stamp : TerrainStamp::Round();
    const PixelRect box = CutBox(cut);
    const int left = std::max(box.x, 0), top = std::max(box.y, 0);
    const int right = std::min(box.x + box.width, mask_.width());
    const int bottom = std::min(box.y + box.height, mask_.height());
    if (!box.Empty() && left < right && top < bottom)
      MarkChunks({left, top, right - left, bottom - top}, &Chunk::reached);
    MarkChunks(mask_.Cut(stamp, box), &Chunk::touched);
  }
  queue_.clear();
  for (int i = 0; i < chunkCount(); ++i) {
    Chunk& chunk = chunks_[i];
    // A chunk the cut changed is rebuilt. One it reached but left as it was is rebuilt only when it holds
    // colliders: rebuilding an empty one (open air, ground dug out before) would give nothing again, while a
    // rebuild of one with colliders also renews the contacts on it, which moving characters have always had.
    if (chunk.touched || (chunk.reached && !chunk.fixtures.empty())) rebuilt_.push_back(i);
    chunk.touched = false;
    chunk.reached = false;
  }
  // Every old fixture goes before any new one is made: Box2D looks up each destroyed proxy in its list of
  // proxies created since the last step, so interleaving the two made a rebuild quadratic in its edges.
  for (int i : rebuilt_) DestroyChunkFixtures(i);
  for (int i : rebuilt_) {
    RebuildChunk(i);
    chunks_[i].dirty = true;
  }
  return rebuilt_;
}

PixelRect TerrainPiece::ChunkRect(int index) const {
  const int size = settings_.chunkSize;
  int cx = index % columns_, cy = index / columns_;
  int x = cx * size, y = cy * size;
  return {x, y, std::min(size, mask_.width() - x), std::min(size, mask_.height() - y)};
}

void TerrainPiece::DestroyChunkFixtures(int index) {
  Chunk& chunk = chunks_[index];
  for (b2Fixture* fixture : chunk.fixtures) body_->DestroyFixture(fixture);
  chunk.fixtures.clear();
}

void TerrainPiece::RebuildChunk(int index) {
  Chunk& chunk = chunks_[index];
  DestroyChunkFixtures(index);

  const PixelRect rect = ChunkRect(index);
  const float halfPixel = 0.5f / settings_.pixelsPerUnit;
  const float bottom = settings_.topLeft.y - mask_.height() / settings_.pixelsPerUnit;
  // Box2D aborts on chain vertices closer than its linear slop; keep a margin above it.
  const float minimumGap = 1.5f * b2_linearSlop;
  auto world = [&](OutlinePoint point) {
    return b2Vec2(settings_.topLeft.x + point.x * halfPixel, bottom + point.y * halfPixel);
  };
  std::vector<b2Vec2> vertices;
  for (TracedOutline& piece : TerrainOutline::Trace(mask_, rect)) {
    Outline& outline = piece.points;
    TerrainOutline::Simplify(outline, settings_.simplifyTolerance, piece.closed);
    vertices.clear();
    for (std::size_t i = 0; i < outline.size(); ++i) {
      b2Vec2 v = world(outline[i]);
      const bool end = !piece.closed && i + 1 == outline.size();
      if (!vertices.empty() && b2DistanceSquared(v, vertices.back()) < minimumGap * minimumGap) {
        // An open piece must end exactly where its neighbour begins: drop the point before the end instead.
        if (!end || vertices.size() < 2) continue;
        vertices.pop_back();
      }
      vertices.push_back(v);
    }
    b2ChainShape chain;
    if (piece.closed) {
      if (outline.size() < 3) continue;
      // Areas are in square half-pixels, four to a pixel.
      if (std::llabs(TerrainOutline::TwiceArea(outline)) < 8LL * settings_.minimumArea) continue;
      while (vertices.size() >= 2 && b2DistanceSquared(vertices.front(), vertices.back()) < minimumGap * minimumGap) {
        vertices.pop_back();
      }
      if (vertices.size() < 3) continue;
      chain.CreateLoop(vertices.data(), static_cast<int32>(vertices.size()));
    } else {
      if (vertices.size() < 2 || b2DistanceSquared(vertices.front(), vertices.back()) < minimumGap * minimumGap)
        continue;
      // The ghost vertices are where the outline goes on in the neighbouring chunks, so a body sliding over
      // the seam meets one smooth surface.
      chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), world(piece.before), world(piece.after));
    }
    b2FixtureDef def;
    def.shape = &chain;
    def.friction = settings_.friction;
    def.filter = settings_.filter;
    def.userData.pointer = settings_.userData;
    chunk.fixtures.push_back(body_->CreateFixture(&def));
  }
}

std::vector<std::uint8_t> TerrainPiece::ChunkPixels(int index) const {
  const PixelRect rect = ChunkRect(index);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rect.width) * rect.height * 4);
  for (int y = 0; y < rect.height; ++y) {
    const std::size_t sourceRow = static_cast<std::size_t>(rect.y + y) * mask_.width() + rect.x;
    const std::uint8_t* alpha = mask_.bytes().data() + sourceRow;
    const std::uint8_t* source = colour_.data() + sourceRow * 4;
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * rect.width * 4;
    for (int x = 0; x < rect.width; ++x) {
      if (alpha[x] >= 128) std::copy(source + x * 4, source + x * 4 + 4, out + x * 4);
    }
  }
  return pixels;
}

std::vector<int> TerrainPiece::TakeDirtyChunks() {
  std::vector<int> dirty;
  for (int i = 0; i < chunkCount(); ++i) {
    if (!chunks_[i].dirty) continue;
    chunks_[i].dirty = false;
    dirty.push_back(i);
  }
  return dirty;
}

std::size_t TerrainPiece::FixtureCount() const {
  std::size_t count = 0;
  for (const Chunk& chunk : chunks_) count += chunk.fixtures.size();
  return count;
}

bool TerrainPiece::IsSolidAt(Vec2 world) const {
  double x = (static_cast<double>(world.x) - settings_.topLeft.x) * settings_.pixelsPerUnit;
  double y = (static_cast<double>(settings_.topLeft.y) - world.y) * settings_.pixelsPerUnit;
  if (!(x >= 0 && y >= 0 && x < mask_.width() && y < mask_.height())) return false;
  return mask_.IsSolid(static_cast<int>(x), static_cast<int>(y));
}

Vec2 TerrainPiece::PixelToWorld(float x, float y) const {
  return {settings_.topLeft.x + x / settings_.pixelsPerUnit, settings_.topLeft.y - y / settings_.pixelsPerUnit};
}

Vec2 TerrainPiece::size() const {
  return {mask_.width() / settings_.pixelsPerUnit, mask_.height() / settings_.pixelsPerUnit};
}

}  // namespace engine
