#pragma once
// One destructible terrain piece on a Box2D world: its mask, split into square chunks, each chunk's outline
// as chain loops on one static body, and each chunk's RGBA pixels for drawing. A cut clears mask pixels and
// marks the chunks it touches: those whose pixels it changed (and, near a border, their neighbours), and
// those its box reaches that hold colliders; a chunk its box reaches that it left empty and unchanged (open
// air, ground dug out before) is not rebuilt. Queued cuts are applied in arrival order and then every
// touched chunk is rebuilt once, so a frame's cuts cost one rebuild per chunk (apply them, then step the
// world).
//
// World placement: the image's top-left corner sits at `topLeft` (metres, y up), one pixel is
// 1 / pixelsPerUnit metres. Chains are one-sided with their normals pointing out of the solid: a body
// inside solid terrain is not pushed out. Neighbouring chunks meet along their shared border; characters
// should stand on round shapes (circles, capsules), which slide over the seams without catching.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Vec.h"
#include "engine/terrain/TerrainMask.h"
#include "engine/terrain/TerrainStamp.h"

namespace engine {

// A cut in world units: the stamp scaled to `size` (metres), centred at `center`.
struct TerrainCut {
  Vec2 center;
  Vec2 size;
  const TerrainStamp* stamp = &TerrainStamp::Round();
};

struct TerrainPieceSettings {
  Vec2 topLeft;
  float pixelsPerUnit = 32;
  int chunkSize = 64;
  // Outline simplification in half-pixels: points closer than this to the simplified line are dropped.
  int simplifyTolerance = 2;
  // Outlines enclosing less than this many square pixels (loose crumbs) get no collider.
  int minimumArea = 2;
  float friction = 0.6f;
  b2Filter filter;
  // Stored in every chunk fixture and in the body, so contacts and queries can find the piece's owner.
  std::uintptr_t userData = 0;
};

class TerrainPiece {
 public:
  // `rgba` is width x height pixels, 4 bytes each, rows top to bottom; alpha >= 128 is solid.
  TerrainPiece(b2World& world, int width, int height, std::vector<std::uint8_t> rgba, TerrainPieceSettings settings);
  ~TerrainPiece();
  TerrainPiece(const TerrainPiece&) = delete;
  TerrainPiece& operator=(const TerrainPiece&) = delete;

  // Queues a cut; nothing changes until ApplyQueuedCuts.
  void QueueCut(const TerrainCut& cut);
  // Applies the queued cuts in order and rebuilds the touched chunks. Returns the indices of the rebuilt
  // chunks, ascending (empty when no cut touched the piece). Not to be called inside a world step.
  const std::vector<int>& ApplyQueuedCuts();
  // QueueCut and ApplyQueuedCuts in one.
  const std::vector<int>& Cut(const TerrainCut& cut);
  std::size_t queuedCuts() const { return queue_.size(); }
  // The chunks the last ApplyQueuedCuts rebuilt.
  const std::vector<int>& lastRebuilt() const { return rebuilt_; }

  // The pixel box a cut clears (before clipping to the mask): the same for the same cut everywhere.
  PixelRect CutBox(const TerrainCut& cut) const;

  const TerrainMask& mask() const { return mask_; }
  std::uint64_t MaskHash() const { return mask_.Hash(); }
  const TerrainPieceSettings& settings() const { return settings_; }
  int width() const { return mask_.width(); }
  int height() const { return mask_.height(); }

  int chunkColumns() const { return columns_; }
  int chunkRows() const { return rows_; }
  int chunkCount() const { return columns_ * rows_; }
  PixelRect ChunkRect(int index) const;
  // The chunk's pixels, ChunkRect(index).width x height RGBA, rows top to bottom; cut pixels are transparent.
  // Made on each call from the colours and the mask (only the drawing layer's uploads need them).
  std::vector<std::uint8_t> ChunkPixels(int index) const;
  // Chunks whose pixels changed since the last call (every chunk the first time), ascending; for the drawing
  // layer to upload again.
  std::vector<int> TakeDirtyChunks();
  const std::vector<b2Fixture*>& ChunkFixtures(int index) const { return chunks_[index].fixtures; }
  std::size_t FixtureCount() const;

  b2Body* body() const { return body_; }
  // Forgets the body without destroying it (its world is already gone).
  void ReleaseBody() {
    body_ = nullptr;
    for (Chunk& chunk : chunks_) chunk.fixtures.clear();
  }
  // Whether the mask is solid at a world point.
  bool IsSolidAt(Vec2 world) const;
  // The world position of a pixel's top-left corner.
  Vec2 PixelToWorld(float x, float y) const;
  Vec2 size() const;

 private:
  struct Chunk {
    std::vector<b2Fixture*> fixtures;
    bool touched = false;  // a queued cut changed its pixels (or a neighbour's next to it)
    bool reached = false;  // a queued cut's box reached it
    bool dirty = true;
  };
  void DestroyChunkFixtures(int index);
  void RebuildChunk(int index);
  // Sets `flag` on the chunks within reach of `box`'s pixels.
  void MarkChunks(PixelRect box, bool Chunk::*flag);

  b2World& world_;
  TerrainPieceSettings settings_;
  TerrainMask mask_;
  std::vector<std::uint8_t> colour_;
  b2Body* body_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Chunk> chunks_;
  std::vector<TerrainCut> queue_;
  std::vector<int> rebuilt_;
};

}  // namespace engine
