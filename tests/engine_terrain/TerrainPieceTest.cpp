/*
 * Cuts holes into a destructible slab of ground and checks that the pixel mask, its hash, the
 * chunk bookkeeping and the Box2D colliders stay in step. Cuts go in one at a time through Cut, or
 * through QueueCut followed by ApplyQueuedCuts, and both routes must end in the same state. Most
 * expected numbers follow from the shared settings: 32 pixels per metre, y up in the world but
 * rows counted downwards in the mask. Each piece gets a physics world of its own, declared before
 * it so that the world is destroyed after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/terrain/TerrainPiece.h"

namespace {

using engine::TerrainCut;
using engine::TerrainPiece;
using engine::TerrainPieceSettings;
using engine::TerrainStamp;
using engine::Vec2;

// A solid slab of `width` x `height` pixels whose top `airRows` rows are empty, coloured brown.
std::vector<std::uint8_t> Slab(int width, int height, int airRows) {
  // Zero filling leaves the air rows fully transparent; the loop then writes just the ground. The
  // cast makes the size and index products run in size_t rather than int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  for (int y = airRows; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = 120, p[1] = 80, p[2] = 40, p[3] = 255;
    }
  }
  return rgba;
}

// 256 x 128 pixels at 32 px per metre: 8 x 4 metres, chunks of 64 px (4 x 2), top-left at (0, 4).
TerrainPieceSettings Settings() {
  TerrainPieceSettings settings;
  settings.topLeft = {0, 4};
  settings.pixelsPerUnit = 32;
  settings.chunkSize = 64;
  return settings;
}

// A small fixed generator so the cut sequence is the same everywhere.
struct Lcg {
  std::uint32_t state;
  float Next() {
    // Unsigned arithmetic wraps at 2^32 by definition, which is what makes the sequence the same
    // on all platforms.
    state = state * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 then gives a value
    // from 0 up to but not including 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

std::vector<TerrainCut> RandomCuts(int count, std::uint32_t seed) {
  Lcg rng{seed};
  std::vector<TerrainCut> cuts;
  for (int i = 0; i < count; ++i) {
    TerrainCut cut;
    // Centres range from about -0.5 to 8.5 and -0.5 to 4.5 on a piece of 8 x 4 metres, so some
    // cuts hang over the border or miss. Braces evaluate left to right, which fixes the order of
    // the two draws; swapping them would change the whole sequence.
    cut.center = {rng.Next() * 9 - 0.5f, rng.Next() * 5 - 0.5f};
    float size = 0.2f + rng.Next() * 2.8f;
    cut.size = {size, size};
    cut.stamp = rng.Next() < 0.7f ? &TerrainStamp::Round() : &TerrainStamp::Square();
    cuts.push_back(cut);
  }
  return cuts;
}

struct World {
  b2World world{b2Vec2(0, -9.81f)};
};

TEST(TerrainPiece, SameCutsGiveTheSameMaskHashWhetherBatchedOneByOneOrReplayedFromTheStart) {
  World a, b, c;
  TerrainPiece live(a.world, 256, 128, Slab(256, 128, 16), Settings());
  TerrainPiece batched(b.world, 256, 128, Slab(256, 128, 16), Settings());
  // Kept to prove that the cuts changed something; otherwise three pieces that ignore cuts would
  // agree as well.
  const std::uint64_t untouched = live.MaskHash();
  auto cuts = RandomCuts(200, 7);
  for (const auto& cut : cuts) live.Cut(cut);
  for (const auto& cut : cuts) batched.QueueCut(cut);
  batched.ApplyQueuedCuts();
  EXPECT_NE(live.MaskHash(), untouched);
  EXPECT_EQ(live.MaskHash(), batched.MaskHash());
  EXPECT_EQ(live.FixtureCount(), batched.FixtureCount());

  // A late joiner replays the buffered cuts on a fresh piece.
  TerrainPiece replay(c.world, 256, 128, Slab(256, 128, 16), Settings());
  for (const auto& cut : cuts) replay.Cut(cut);
  EXPECT_EQ(replay.MaskHash(), live.MaskHash());
  // Compares the bytes as well, because equal hashes alone do not prove equal masks.
  EXPECT_EQ(replay.mask().bytes(), live.mask().bytes());
}

TEST(TerrainPiece, CutsInADifferentOrderOrPlaceGiveADifferentHash) {
  World a, b;
  TerrainPiece one(a.world, 256, 128, Slab(256, 128, 16), Settings());
  TerrainPiece other(b.world, 256, 128, Slab(256, 128, 16), Settings());
  one.Cut({{2, 2}, {1, 1}});
  // The centres differ by 0.1 m, which is 3.2 pixels, so the cleared areas cannot coincide.
  other.Cut({{2.1f, 2}, {1, 1}});
  EXPECT_NE(one.MaskHash(), other.MaskHash());
}

TEST(TerrainPiece, RebuildsOnlyTheChunksACutTouches) {
  struct Case {
    const char* what;
    TerrainCut cut;
    std::vector<int> chunks;
  };
  // Chunks are 2 metres square; chunk index = row * 4 + column, row 0 at the top (y from 4 down to 2).
  const std::vector<Case> cases = {
      {"inside one chunk", {{1, 1}, {0.5f, 0.5f}}, {4}},
      {"across a vertical seam", {{2, 1}, {0.5f, 0.5f}}, {4, 5}},
      {"on a corner of four", {{4, 2}, {0.5f, 0.5f}}, {1, 2, 5, 6}},
      {"beside the piece", {{20, 1}, {1, 1}}, {}},
      {"zero size", {{1, 1}, {0, 0}}, {}},
  };
  for (const auto& c : cases) {
    World w;
    TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 16), Settings());
    std::vector<std::vector<b2Fixture*>> before;
    for (int i = 0; i < piece.chunkCount(); ++i) before.push_back(piece.ChunkFixtures(i));
    // Empties the list that building the piece may have filled, so the next call reports this
    // cut's chunks alone.
    piece.TakeDirtyChunks();

    std::vector<int> rebuilt = piece.Cut(c.cut);
    EXPECT_EQ(rebuilt, c.chunks) << c.what;
    EXPECT_EQ(piece.TakeDirtyChunks(), c.chunks) << c.what;
    std::set<int> touched(c.chunks.begin(), c.chunks.end());
    for (int i = 0; i < piece.chunkCount(); ++i) {
      if (!touched.count(i)) {
        // Compares fixture pointers: an untouched chunk must keep the very fixtures it had, not
        // get equal new ones.
        EXPECT_EQ(piece.ChunkFixtures(i), before[i]) << c.what << ", chunk " << i;
      }
    }
  }
  // Chunks a cut reaches but leaves empty and unchanged are not rebuilt: open air (the top row of chunks
  // is all air here), and ground dug out before; an unchanged chunk with colliders still is.
  World w;
  // With 70 air rows the ground starts 6 pixels into the lower chunk row, at y = 4 - 70 / 32,
  // about 1.81.
  TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 70), Settings());
  EXPECT_TRUE(piece.Cut({{1, 3.5f}, {0.5f, 0.5f}}).empty());
  // The box spans x 1.25 to 4.75 and y -0.75 to 2.75, reaching chunks 0, 1, 2, 4, 5 and 6. The
  // first three hold only air and are left out.
  EXPECT_EQ(piece.Cut({{3, 1}, {3.5f, 3.5f}}), (std::vector<int>{4, 5, 6}));
  // Chunk 5 is already empty: the farthest corner of its ground is about 1.41 m from (3, 1),
  // inside the previous cut's radius of 1.75 m.
  EXPECT_TRUE(piece.Cut({{3, 1}, {0.5f, 0.5f}}).empty());
  EXPECT_EQ(piece.Cut({{7, 1}, {0.5f, 0.5f}}), std::vector<int>{7});
  // Nothing changes the second time, but chunk 7 still has ground around the hole and so is
  // reported again.
  EXPECT_EQ(piece.Cut({{7, 1}, {0.5f, 0.5f}}), std::vector<int>{7});
}

TEST(TerrainPiece, ChunkPixelsFollowTheMask) {
  World w;
  TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 16), Settings());
  piece.Cut({{1, 1}, {1, 1}, &TerrainStamp::Square()});
  // World (1, 1) is pixel (32, 96): chunk 4 (column 0, row 1), local (32, 32).
  const std::vector<std::uint8_t> pixels = piece.ChunkPixels(4);
  // Chunk pixels are 64 per row, four bytes each, with alpha as the fourth.
  auto alphaAt = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(32, 32), 0);
  EXPECT_EQ(alphaAt(16, 16), 0) << "a 1 m square cut clears 16 px each side";
  EXPECT_EQ(alphaAt(15, 32), 255);
  EXPECT_EQ(pixels[(32 * 64 + 10) * 4], 120) << "colour kept where solid";
  EXPECT_FALSE(piece.IsSolidAt({1, 1}));
  // 0.4 m is pixel 12, left of the cut, which starts at pixel 16.
  EXPECT_TRUE(piece.IsSolidAt({0.4f, 1}));
}

TEST(TerrainPiece, RoundStampClearsADiscAndSquareStampItsWholeBox) {
  World w;
  TerrainPiece round(w.world, 256, 128, Slab(256, 128, 0), Settings());
  TerrainPiece square(w.world, 256, 128, Slab(256, 128, 0), Settings());
  TerrainCut cut{{4, 2}, {2, 2}};
  round.Cut(cut);
  cut.stamp = &TerrainStamp::Square();
  square.Cut(cut);
  // The box is pixels 96..159 x 32..95.
  auto cleared = [](const TerrainPiece& piece) {
    int count = 0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 256; ++x) count += piece.mask().IsSolid(x, y) ? 0 : 1;
    }
    return count;
  };
  EXPECT_EQ(cleared(square), 64 * 64);
  // A disc of radius 32 covers about 3217 pixels; the tolerance of 64 allows for pixels on the rim
  // being counted in or out.
  EXPECT_NEAR(cleared(round), 3.14159 * 32 * 32, 64);
  EXPECT_TRUE(round.mask().IsSolid(96, 32)) << "the disc leaves the box corners";
  EXPECT_FALSE(round.mask().IsSolid(128, 64));
  // Symmetric: mirrored pixels agree.
  for (int y = 32; y < 96; ++y) {
    for (int x = 96; x < 160; ++x) {
      // The box centre lies between pixels 127 and 128 across and 63 and 64 down, so column x
      // mirrors to 255 - x (96 to 159) and row y to 127 - y (32 to 95).
      ASSERT_EQ(round.mask().IsSolid(x, y), round.mask().IsSolid(255 - x, y)) << x << "," << y;
      ASSERT_EQ(round.mask().IsSolid(x, y), round.mask().IsSolid(x, 127 - y)) << x << "," << y;
    }
  }
}

float RayDown(b2World& world, b2Vec2 from, float length) {
  struct Closest : b2RayCastCallback {
    // Stays 1 when nothing is hit, so a miss returns the ray's lower end.
    float fraction = 1;
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float f) override {
      fraction = f;
      // Returning the fraction clips the ray there, so later reports can only be nearer and the
      // last one stored is the closest. From y = 10 over 20 m, a surface at 3 gives 0.35 and 10 -
      // 7 = 3.
      return f;
    }
  } callback;
  world.RayCast(&callback, from, from - b2Vec2(0, length));
  return from.y - callback.fraction * length;
}

TEST(TerrainPiece, CollidersFollowTheSurfaceBeforeAndAfterACut) {
  World w;
  TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 32), Settings());
  // 32 empty rows: the surface is 1 m below the top, at y = 3.
  EXPECT_NEAR(RayDown(w.world, {3, 10}, 20), 3, 0.03);
  // The square removes x 2 to 4 and y 2 to 4, so its floor is at y = 2 and x = 5.5 lies outside
  // it.
  piece.Cut({{3, 3}, {2, 2}, &TerrainStamp::Square()});
  EXPECT_NEAR(RayDown(w.world, {3, 10}, 20), 2, 0.03);
  EXPECT_NEAR(RayDown(w.world, {5.5f, 10}, 20), 3, 0.03) << "beside the cut the surface stays";
}

TEST(TerrainPiece, ADynamicBoxRestsOnTheTerrainAndFallsIntoAHoleCutUnderIt) {
  World w;
  TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 32), Settings());
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(3, 3.6f);
  b2Body* body = w.world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  body->CreateFixture(&circle, 1);
  // Two simulated seconds let the ball, of radius 0.25, settle on the surface at y = 3 with its
  // centre at 3.25.
  for (int i = 0; i < 100; ++i) w.world.Step(0.02f, 8, 3);
  EXPECT_NEAR(body->GetPosition().y, 3.25f, 0.05f);
  // Clears down to y = 1.75 below the ball. It may have gone to sleep by now, so replacing the
  // colliders must also wake it or it would hang in the air.
  piece.Cut({{3, 2.5f}, {1.5f, 1.5f}});
  for (int i = 0; i < 100; ++i) w.world.Step(0.02f, 8, 3);
  EXPECT_LT(body->GetPosition().y, 2.5f);
}

TEST(TerrainPiece, ManyRandomCutsKeepEveryChainValid) {
  World w;
  TerrainPiece piece(w.world, 256, 128, Slab(256, 128, 8), Settings());
  // CreateLoop would abort on a bad vertex list; here we also check the spacing it requires.
  for (const auto& cut : RandomCuts(600, 99)) {
    piece.QueueCut(cut);
    if (piece.queuedCuts() == 5) piece.ApplyQueuedCuts();
  }
  // Applies whatever is left when the loop ends with fewer than five cuts queued.
  piece.ApplyQueuedCuts();
  for (int i = 0; i < piece.chunkCount(); ++i) {
    for (b2Fixture* fixture : piece.ChunkFixtures(i)) {
      // The cast relies on terrain fixtures having chain shapes and nothing else.
      auto* chain = static_cast<b2ChainShape*>(fixture->GetShape());
      ASSERT_GE(chain->m_count, 2);
      // Box2D's CreateLoop stores the first vertex again at the end, so comparing neighbours
      // covers the closing edge too.
      for (int v = 0; v + 1 < chain->m_count; ++v) {
        ASSERT_GT(b2Distance(chain->m_vertices[v], chain->m_vertices[v + 1]), b2_linearSlop);
      }
    }
  }
  w.world.Step(0.02f, 8, 3);
}

}  // namespace
