#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "support/PhysicsAppTest.h"

namespace {

using engine::Physics2D;

class GameMapTest : public PhysicsAppTest {
};

TEST_F(GameMapTest, ABuiltMapHasSolidTerrainUnderEverySpawnPointAndCutsChangeIt) {
  bb::GameMap& map = bb::GameMap::Create(bb::GameMapLoader::Load("maps/Meadow.tmj"));
  app->Step();
  ASSERT_EQ(map.terrain.size(), 1u);
  engine::DestructibleTerrain* terrain = map.terrain[0].get();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->gameObject().tag, "Dest");
  for (const auto& spawn : map.playerSpawnPoints) {
    auto hit = Physics2D::Raycast(spawn.xy(), {0, -1}, 3);
    ASSERT_TRUE(hit.has_value()) << "spawn at " << spawn.x;
    EXPECT_EQ(engine::DestructibleTerrain::FromCollider(hit->collider), terrain);
  }
  const auto before = terrain->MaskHash();
  const auto& spawn = map.playerSpawnPoints[0];
  engine::DestructibleTerrain::CutAll({spawn.x, spawn.y - 1.2f}, {2.8f, 2.8f});
  app->Step();
  app->Step();
  EXPECT_NE(terrain->MaskHash(), before);
  auto hit = Physics2D::Raycast(spawn.xy(), {0, -1}, 3);
  ASSERT_TRUE(hit.has_value());
  EXPECT_LT(hit->point.y, spawn.y - 1.2f - 1.2f) << "the ground under the spawn was dug out";
}

TEST_F(GameMapTest, TheTutorialsWallsBlockTheWayUntilRemoved) {
  bb::GameMap& map = bb::GameMap::Create(bb::GameMapLoader::Load("maps/Tutorial.tmj"));
  app->Step();
  engine::GameObject* wall = map.FindPiece("rockwall1");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(map.FindPiece("shootEnemiesTreshold"), nullptr);
  ASSERT_NE(map.FindPiece("hintArrow4"), nullptr);
  engine::Vec2 start = map.playerSpawnPoints[0].xy();
  auto hit = Physics2D::Raycast(start, {1, 0}, 50, {Physics2D::AllLayers, false});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), wall);
  engine::GameObject::Destroy(*wall);
  app->Step();
  hit = Physics2D::Raycast(start, {1, 0}, 50, {Physics2D::AllLayers, false});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "rockwall2");
}

}  // namespace
