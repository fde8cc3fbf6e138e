/*
 * Tests DestructibleTerrain within a running physics app. Pieces get their picture from pixels or
 * an image, cuts are queued, and Steps(n) runs the physics steps in which pieces are built and
 * waiting cuts land; the tests then look at contacts, queries, mask hashes or drawn pixels. Most
 * of them share one slab picture placed with its top-left corner at (0, 4), so the expected
 * numbers follow from a surface at y = 3 and chunks 2 m wide.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"
#include "support/PhysicsAppTest.h"

namespace {

using engine::DestructibleTerrain;
using engine::GameObject;
using engine::Physics2D;
using engine::Vec2;

// 256 x 128 px at 32 px a metre: 8 x 4 m with its top-left corner at (0, 4); the top 32 rows are air, so
// the ground's surface is at y = 3.
std::vector<std::uint8_t> Slab() {
  // All zero at first, so the rows the loop skips stay fully transparent, which the terrain takes
  // as air.
  std::vector<std::uint8_t> rgba(256 * 128 * 4, 0);
  for (int y = 32; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 256 + x) * 4];
      p[0] = 140, p[1] = 90, p[2] = 50, p[3] = 255;
    }
  }
  return rgba;
}

class TerrainTest : public PhysicsAppTest {
 protected:
  // The object's position is the top-left corner of the piece: {0, 4} covers x from 0 to 8 and y
  // from 0 to 4. Tests run a step before they first query or hash a piece.
  DestructibleTerrain& Terrain(const std::string& name, Vec2 topLeft, int layer = 0) {
    GameObject& object = GameObject::Create(name);
    object.tag = "Dest";
    object.layer = layer;
    object.transform().SetPosition({topLeft.x, topLeft.y, 0});
    auto& terrain = object.AddComponent<DestructibleTerrain>();
    terrain.SetPixels(256, 128, Slab());
    return terrain;
  }

};

// Counts contact callbacks. If a rebuild dropped and remade the contact, it would show up as an
// extra exit or enter.
class ExitCounter : public engine::Cloneable<ExitCounter> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++enters; }
  void OnCollisionExit2D(const engine::Collision2D&) override { ++exits; }
  int enters = 0, exits = 0;
};

TEST_F(TerrainTest, GroundContactHoldsRightAfterTheChunkUnderTheFeetIsRebuilt) {
  DestructibleTerrain& terrain = Terrain("Ground", {0, 4});
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({3, 3.4f, 0});
  auto& body = ball.AddComponent<engine::Rigidbody2D>();
  ball.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
  auto& counter = ball.AddComponent<ExitCounter>();
  Steps(60);
  ASSERT_FALSE(body.GetContacts().empty());
  // At rest the centre is one radius above the surface: 3 + 0.3 = 3.3.
  EXPECT_NEAR(ball.transform().position().y, 3.3f, 0.03f);

  // A cut beside the ball in the same chunk (column 1, row 0) rebuilds every outline under it.
  terrain.QueueCut({{3.6f, 2.6f}, {0.5f, 0.5f}});
  Steps(1);
  // The cut spans x 3.35 to 3.85 and y 2.35 to 2.85. That lies wholly in the chunk covering x 2 to
  // 4 and y 2 to 4, so only index 1 is rebuilt and the surface itself stays whole.
  EXPECT_EQ(terrain.piece()->lastRebuilt(), std::vector<int>{1}) << "the chunk under the ball was rebuilt";
  auto contacts = body.GetContacts();
  ASSERT_FALSE(contacts.empty()) << "ground contact right after the rebuild";
  // The normal points up, towards the ball, as it must for ground.
  EXPECT_GT(contacts[0].normal.y, 0.7f);
  EXPECT_EQ(DestructibleTerrain::FromCollider(contacts[0].collider), &terrain);
  EXPECT_EQ(counter.enters, 1);
  EXPECT_EQ(counter.exits, 0) << "a rebuild is not leaving the ground";

  // A hole under the ball: it falls in.
  terrain.QueueCut({{3, 3}, {1.6f, 1.6f}});
  Steps(30);
  // The hole is 1.6 m across and the ball 0.6 m, so it drops in. The bottom is near y = 2.2, which
  // would bring the centre to about 2.5, well under the limit.
  EXPECT_LT(ball.transform().position().y, 2.9f);
}

// Walks its body at a steady speed, as a character's movement does each physics step.
class Walker : public engine::Cloneable<Walker> {
 public:
  void FixedUpdate() override {
    auto* body = GetComponent<engine::Rigidbody2D>();
    // Only the horizontal speed is set. Keeping the vertical one lets gravity act and lets a bump
    // at a seam show in the height.
    body->SetVelocity({speed, body->velocity().y});
  }
  float speed = 5;
};

TEST_F(TerrainTest, ACapsuleWalksAcrossChunkSeamsWithoutCatching) {
  Terrain("Ground", {0, 4});
  GameObject& hero = GameObject::Create("Hero");
  hero.transform().SetPosition({0.6f, 3.8f, 0});
  auto& body = hero.AddComponent<engine::Rigidbody2D>();
  body.SetConstraints(engine::FreezeRotation);
  hero.AddComponent<engine::CapsuleCollider2D>().size = {0.6f, 1.5f};
  auto& walker = hero.AddComponent<Walker>();
  // Stands still at first, so that the resting height is measured before walking.
  walker.speed = 0;
  Steps(40);
  const float restY = body.position().y;
  // Half of the capsule's 1.5 m height above the surface at 3.
  EXPECT_NEAR(restY, 3 + 0.75f, 0.03f);
  walker.speed = 5;
  Steps(2);
  // Seams at x = 2, 4 and 6 m: every step moves it on by nearly the full 0.1 m, never up or down.
  float lastX = body.position().x;
  // Stops at 7, before the slab ends at 8. The progress check also ends the loop when the capsule
  // gets stuck, since a step of less than 0.09 m fails the test.
  while (body.position().x < 7) {
    Steps(1);
    ASSERT_GT(body.position().x - lastX, 0.09f) << "caught at x = " << lastX;
    ASSERT_NEAR(body.position().y, restY, 0.01f) << "bumped at x = " << body.position().x;
    lastX = body.position().x;
  }
}

TEST_F(TerrainTest, CutsMadeBeforeThePieceIsFirstBuiltAreKept) {
  // A late joiner replays every buffered cut right after building the map, before any physics step.
  DestructibleTerrain& replayed = Terrain("Replayed", {0, 4});
  DestructibleTerrain::CutAll({2, 2}, {1, 1});
  // Created after CutAll, so that cut does not reach it; it gets the same cut by QueueCut once it
  // is built.
  DestructibleTerrain& live = Terrain("Live", {0, 4});
  Steps(1);
  EXPECT_FALSE(replayed.IsSolidAt({2, 2}));
  EXPECT_TRUE(live.IsSolidAt({2, 2}));
  live.QueueCut({{2, 2}, {1, 1}});
  Steps(1);
  // Equal hashes show that a cut waiting for the first build leaves the same mask as one made on a
  // finished piece.
  EXPECT_EQ(live.MaskHash(), replayed.MaskHash());
}

TEST_F(TerrainTest, ACutOfEveryPieceReachesAllLayersInOneBatchBeforeTheNextStep) {
  DestructibleTerrain& front = Terrain("Front", {0, 4}, 9);
  DestructibleTerrain& back = Terrain("Back", {0, 4}, 12);
  Steps(1);
  // Taken after a step, when both pieces are built and still uncut, as the baseline for the checks
  // below.
  const auto frontHash = front.MaskHash(), backHash = back.MaskHash();
  DestructibleTerrain::CutAll({2, 2}, {1, 1});
  DestructibleTerrain::CutAll({5, 2}, {1, 1}, engine::TerrainStamp::Square());
  EXPECT_EQ(front.MaskHash(), frontHash) << "queued until the next step";
  Steps(1);
  EXPECT_NE(front.MaskHash(), frontHash);
  EXPECT_NE(back.MaskHash(), backHash);
  EXPECT_EQ(front.MaskHash(), back.MaskHash()) << "the same cuts on the same pixels";
  EXPECT_FALSE(front.IsSolidAt({2, 2}));
  // The square covers 4.5 to 5.5 by 1.5 to 2.5, which takes in (5.45, 2.45). The round cut at (2,
  // 2) has radius 0.5, and the matching point there is about 0.64 from its centre, so it stays
  // solid.
  EXPECT_FALSE(back.IsSolidAt({5.45f, 2.45f})) << "the square stamp clears its corners";
  EXPECT_TRUE(back.IsSolidAt({2.45f, 2.45f})) << "the round stamp leaves them";
}

TEST_F(TerrainTest, TerrainIsToldApartFromOtherColliders) {
  DestructibleTerrain& terrain = Terrain("Ground", {0, 4});
  GameObject& crate = GameObject::Create("Crate");
  crate.tag = "Crate";
  crate.transform().SetPosition({6, 3.5f, 0});
  auto& box = crate.AddComponent<engine::BoxCollider2D>();
  // A collider on a child of the terrain's object belongs to the terrain.
  GameObject& rock = GameObject::Create("Rock");
  rock.transform().SetParent(&terrain.transform(), false);
  auto& rockCollider = rock.AddComponent<engine::CircleCollider2D>();
  Steps(1);
  EXPECT_EQ(DestructibleTerrain::FromCollider(&terrain), &terrain);
  EXPECT_EQ(DestructibleTerrain::FromCollider(&box), nullptr);
  EXPECT_EQ(DestructibleTerrain::FromCollider(&rockCollider), &terrain);
  EXPECT_EQ(DestructibleTerrain::FromCollider(nullptr), nullptr);

  // Falls at x = 1, well away from the crate at 6, and meets the surface at y = 3.
  auto hit = Physics2D::Raycast({1, 10}, {0, -1}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().tag, "Dest");
  EXPECT_NEAR(hit->point.y, 3, 0.03f);
}

TEST_F(TerrainTest, AProjectileSweepMeetsPickupThenTerrainAndOverlapsFindTerrainFromInside) {
  Terrain("Ground", {0, 4});
  GameObject& pickup = GameObject::Create("Pickup");
  pickup.tag = "Pickup";
  pickup.transform().SetPosition({2, 5, 0});
  auto& trigger = pickup.AddComponent<engine::CircleCollider2D>();
  // A trigger blocks nothing, yet the sweep has to report it.
  trigger.isTrigger = true;
  Steps(1);
  auto hits = Physics2D::CircleCastAll({2, 8}, 0.1f, {0, -1}, 10);
  // One hit for the pickup and one for the terrain, nearest first.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().tag, "Pickup");
  EXPECT_EQ(hits[1].collider->gameObject().tag, "Dest");
  // The circle's centre stops one radius above the surface: 3 + 0.1.
  EXPECT_NEAR(hits[1].centroid.y, 3.1f, 0.03f);
  // Deep inside the ground no outline is near, yet the overlap finds the terrain.
  auto inside = Physics2D::OverlapCircleAll({4, 1.5f}, 0.2f);
  // The point lies on the seam between two chunks at x = 4, and still the terrain is listed once.
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]->gameObject().tag, "Dest");
  // This circle reaches down to y = 3.3, short of the surface.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({4, 3.5f}, 0.2f).empty());
}

TEST_F(TerrainTest, TheRendererDrawsTheMaskAndUploadsOnlyChangedChunks) {
  DestructibleTerrain& terrain = Terrain("Ground", {0, 4});
  auto& renderer = terrain.gameObject().AddComponent<engine::DestructibleTerrainRenderer>();
  GameObject& view = GameObject::Create("Camera");
  view.transform().SetPosition({4, 2, 0});
  auto& camera = view.AddComponent<engine::Camera>();
  // Half the view height, so 4 m fill 128 px and the camera at (4, 2) shows exactly the slab at 32
  // px a metre. World (x, y) is then at pixel (32x, 32(4 - y)): (3, 2) is at (96, 64).
  camera.orthographicSize = 2;
  Steps(1);

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  engine::Screen::SetSize(256, 128);
  // Clears to blue before drawing, so a pixel that is still blue was left open by the terrain.
  auto draw = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 255, 255);
    SDL_RenderClear(sdl);
    renderer.Render(sdl, camera);
    SDL_RenderPresent(sdl);
  };
  auto pixel = [&](int x, int y) {
    // Rows are pitch bytes apart, which need not be width times 4. RGBA32 puts the bytes in the
    // order red, green, blue, alpha on every platform.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  draw();
  // The first draw uploads each chunk once.
  EXPECT_EQ(renderer.uploads(), terrain.piece()->chunkCount());
  EXPECT_EQ(pixel(96, 64), (std::array<int, 3>{140, 90, 50}));
  EXPECT_EQ(pixel(96, 10), (std::array<int, 3>{0, 0, 255})) << "air shows what is behind";

  terrain.QueueCut({{3, 2.5f}, {0.5f, 0.5f}});
  Steps(1);
  draw();
  EXPECT_EQ(renderer.uploads(), terrain.piece()->chunkCount() + 1) << "one chunk changed, one upload";
  // The centre of the cut, (3, 2.5), is at pixel (96, 48). The pixel at x = 60 in the next check
  // belongs to the neighbouring chunk and keeps its colour.
  EXPECT_EQ(pixel(96, 48), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(pixel(60, 48), (std::array<int, 3>{140, 90, 50}));

  // The component goes first, with a step for its removal, while the SDL renderer it drew with
  // still exists. The surface is freed last because the software renderer draws into it.
  GameObject::Destroy(renderer);
  Steps(1);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace

namespace {

// Back-to-back matches keep the last decoded picture: a piece built from it again is the untouched map,
// whatever was cut from the piece before, and a piece built after another picture is that picture.
TEST_F(TerrainTest, AKeptImageBuildsTheUncutPictureAgain) {
  auto fromImage = [](const std::string& name, const std::string& image) -> DestructibleTerrain& {
    GameObject& object = GameObject::Create(name);
    object.tag = "Dest";
    object.transform().SetPosition({0, 40, 0});
    auto& terrain = object.AddComponent<DestructibleTerrain>();
    terrain.image = image;
    return terrain;
  };
  // The reference hash comes from a picture decoded with keeping turned off, so it does not depend
  // on what is tested here.
  DestructibleTerrain::KeepLastDecodedImage(false);
  DestructibleTerrain& reference = fromImage("Reference", "maps/QuickRoyale_terrain.png");
  Steps(1);
  const std::uint64_t uncut = reference.MaskHash();
  ASSERT_NE(uncut, 0u);

  DestructibleTerrain::KeepLastDecodedImage(true);
  DestructibleTerrain& first = fromImage("First", "maps/QuickRoyale_terrain.png");
  Steps(1);
  EXPECT_EQ(first.MaskHash(), uncut);
  // Twenty cuts at x = 2, 5, up to 59, each 4 m across and 3 m apart, so neighbours overlap. If
  // they reached the kept picture, the second piece would show them.
  for (float x = 2; x < 60; x += 3) first.QueueCut({{x, 20}, {4, 4}});
  Steps(1);
  ASSERT_NE(first.MaskHash(), uncut);
  DestructibleTerrain& second = fromImage("Second", "maps/QuickRoyale_terrain.png");
  Steps(1);
  EXPECT_EQ(second.MaskHash(), uncut);
  DestructibleTerrain& other = fromImage("Other", "maps/Tutorial_terrain.png");
  DestructibleTerrain& otherFresh = fromImage("OtherAgain", "maps/Tutorial_terrain.png");
  Steps(1);
  // A kept picture must not be handed out for a different image name.
  EXPECT_NE(other.MaskHash(), uncut);
  EXPECT_EQ(other.MaskHash(), otherFresh.MaskHash());
  // The setting is static and would otherwise carry over into later tests.
  DestructibleTerrain::KeepLastDecodedImage(false);
}

TEST_F(TerrainTest, AnUnreadableImageIsReportedOnceNotOnEveryStep) {
  const auto start = engine::Log::Snapshot().empty() ? 0 : engine::Log::Snapshot().back().sequence;
  GameObject& object = GameObject::Create("Broken");
  object.AddComponent<DestructibleTerrain>().image = "maps/NoSuchTerrain.png";
  // Thirty steps give the piece many chances to try the image again, but only one error may be
  // logged.
  Steps(30);
  int errors = 0;
  for (const auto& entry : engine::Log::Since(start))
    if (entry.module == "Terrain" && entry.level == engine::LogLevel::Error) ++errors;
  EXPECT_EQ(errors, 1);
}

}  // namespace
