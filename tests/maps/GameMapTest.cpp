/*
 * Builds game objects from loaded maps and checks them through physics queries and component
 * lookups. A test loads a layout, passes it to GameMap::Create and finds pieces by name or through
 * the map's lists. Before it casts a ray or probes a point it steps the app, and it steps again
 * after cutting or destroying something. Three of the tests cover the tutorial's walls and
 * bedrock, the rest cover digging, portals and drawn layers. They run on the real maps, so the
 * distances below depend on those maps' geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "match/MapBackdrop.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"
#include "platform/RoomService.h"
#include "support/PhysicsAppTest.h"

namespace {

using engine::Physics2D;

// Adds nothing to PhysicsAppTest; it gives these tests their suite name and access to app.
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
  // The cut is centred 1.2 m under the spawn and 2.8 m high. For a spawn at y 10 it reaches from
  // 10.2 down to 7.4, so the second ray must hit below 7.6, yet before it ends at 7.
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
  // The wall pointer must not be used after this. The step comes before the next ray so that the
  // removal has taken effect.
  engine::GameObject::Destroy(*wall);
  app->Step();
  hit = Physics2D::Raycast(start, {1, 0}, 50, {Physics2D::AllLayers, false});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "rockwall2");
}

// The tutorial never ends by itself and its bot digs: however deep the match cuts under a spawn point, the
// ground there stays a pit with a floor inside the map, never a hole out of it.
TEST_F(GameMapTest, TheTutorialsBedrockHoldsUnderEverySpawnPointWhereverTheMatchDigs) {
  bb::GameMap& map = bb::GameMap::Create(bb::GameMapLoader::Load("maps/Tutorial.tmj"));
  app->Step();
  ASSERT_EQ(map.terrain.size(), 1u);
  ASSERT_EQ(map.bedrock.size(), 1u);
  engine::DestructibleTerrain* bedrock = map.bedrock[0].get();
  ASSERT_NE(bedrock, nullptr);
  EXPECT_EQ(bedrock->gameObject().tag, "Dest") << "shots stop on it and bots see it as ground";
  const auto& first = map.playerSpawnPoints[0];
  // The ray is as long as the spawn is high, so it ends at y 0, the bottom of the map.
  auto ground = Physics2D::Raycast(first.xy(), {0, -1}, first.y);
  ASSERT_TRUE(ground.has_value());
  EXPECT_EQ(engine::DestructibleTerrain::FromCollider(ground->collider), map.terrain[0].get()) << "ground over the rock";
  const auto rockBefore = bedrock->MaskHash();
  ASSERT_NE(rockBefore, 0u);
  // Compared again after the cuts, to prove that they did remove ground and that the bedrock check
  // isn't passing on a map nothing touched.
  const auto groundBefore = map.terrain[0]->MaskHash();
  // Cut the way the match does (every piece of the map's cut list), a column from above each spawn point
  // to below the map's bottom.
  for (const auto& spawn : map.playerSpawnPoints)
    for (float y = spawn.y; y > -2; y -= 1)
      for (const auto& piece : map.terrain) piece->QueueCut({{spawn.x, y}, {3, 3}});
  // Queued cuts are applied while the app steps. They went to the pieces in map.terrain; the
  // bedrock is held in a list of its own, so its mask must come out the same.
  app->Step();
  app->Step();
  EXPECT_NE(map.terrain[0]->MaskHash(), groundBefore);
  EXPECT_EQ(bedrock->MaskHash(), rockBefore);
  for (const auto& spawn : map.playerSpawnPoints) {
    auto hit = Physics2D::Raycast(spawn.xy(), {0, -1}, spawn.y);
    ASSERT_TRUE(hit.has_value()) << "a hole out of the map under the spawn at " << spawn.x;
    EXPECT_EQ(engine::DestructibleTerrain::FromCollider(hit->collider), bedrock) << spawn.x;
    // The floor must lie above 1.5 m and more than 4 m under the spawn, so the two checks can hold
    // together only for spawn points higher than 5.5 m.
    EXPECT_GT(hit->point.y, 1.5f) << spawn.x;
    EXPECT_GT(spawn.y - hit->point.y, 4) << "the cuts dug a pit at " << spawn.x;
  }
}

// The lessons are fought against dummies: the seated bot starts in a pocket at the far end, closed from the
// new player by rock that no shot or blast cuts, from the ground to the top of the map.
TEST_F(GameMapTest, TheTutorialsBotStartsBehindRockThatReachesTheTopOfTheMap) {
  bb::GameMap& map = bb::GameMap::Create(bb::GameMapLoader::Load("maps/Tutorial.tmj"));
  app->Step();
  ASSERT_EQ(map.bedrock.size(), 1u);
  ASSERT_GE(map.playerSpawnPoints.size(), 2u);
  // Spawn point 0 is the new player's and 1 the bot's. The ray length below is bot.x - human.x, so
  // the bot has to stand further right.
  const engine::Vec2 human = map.playerSpawnPoints[0].xy(), bot = map.playerSpawnPoints[1].xy();
  const float top = map.boundOffset.y + map.bounds.y;
  // Tries a level ray every half metre from the bot's height up, stopping a quarter metre short of
  // the top edge.
  for (float y = bot.y; y < top - 0.25f; y += 0.5f) {
    auto hit = Physics2D::Raycast({bot.x, y}, {-1, 0}, bot.x - human.x);
    ASSERT_TRUE(hit.has_value()) << "an open way from the bot's pocket at height " << y;
    // Meeting ordinary terrain first would fail too, because that can be cut away.
    EXPECT_EQ(engine::DestructibleTerrain::FromCollider(hit->collider), map.bedrock[0].get()) << y;
  }
}

TEST_F(GameMapTest, PortalsAreTriggersInMapOrderHandedToWhoeverAttachesTheirViews) {
  bb::GameMapLayout layout = bb::GameMapLoader::Load("maps/Meadow.tmj");
  std::vector<std::pair<std::string, int>> handed;
  bb::GameMapBuildOptions options;
  options.onPortal = [&](engine::GameObject& portal, const bb::PortalLayout& at) {
    handed.emplace_back(portal.name, at.viewId);
  };
  bb::GameMap& map = bb::GameMap::Create(layout, options);
  app->Step();
  const std::vector<std::pair<std::string, int>> expected = {{"PortalWest", net::SceneViewIds::Portal(0)},
                                                             {"PortalEast", net::SceneViewIds::Portal(1)},
                                                             {"CaveExit", net::SceneViewIds::Portal(2)}};
  EXPECT_EQ(handed, expected);
  ASSERT_EQ(map.portalObjects.size(), 3u);
  for (std::size_t i = 0; i < map.portals.size(); ++i) {
    engine::GameObject* portal = map.portalObjects[i].get();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal, map.FindPiece(map.portals[i].name));
    EXPECT_EQ(portal->tag, "Portal");
    auto* trigger = portal->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // Looks for the trigger at the layout's position, which proves the object was placed and not
    // just created.
    auto found = engine::Physics2D::OverlapPointAll(map.portals[i].position.xy());
    EXPECT_NE(std::find(found.begin(), found.end(), trigger), found.end()) << portal->name << " is not where the map puts it";
    // Built without a renderer, the look is named and waits to be drawn.
    EXPECT_EQ(portal->GetComponent<engine::SpriteRenderer>()->sheet(), map.portals[i].exitOnly() ? "PortalExit" : "Portal");
  }
}

TEST_F(GameMapTest, DrawnLayersBecomeBackdropsBehindTheTerrainAndHiddenOnesAreLeftOut) {
  bb::GameMapLayout layout = bb::GameMapLoader::Load("maps/Arena.tmj");
  // The layers are edited by index before Create, so their number is pinned first.
  ASSERT_EQ(layout.imageLayers.size(), 3u);
  layout.imageLayers[0].parallax = 0.5f;
  layout.imageLayers[1].visible = false;
  bb::GameMap& map = bb::GameMap::Create(layout);
  auto* sky = map.FindPiece(layout.imageLayers[0].name);
  ASSERT_NE(sky, nullptr);
  auto* backdrop = sky->GetComponent<bb::MapBackdrop>();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->image, "maps/Arena_background.png");
  EXPECT_FLOAT_EQ(backdrop->parallax, 0.5f);
  EXPECT_EQ(map.FindPiece(layout.imageLayers[1].name), nullptr);
  auto* terrain = map.FindPiece(layout.imageLayers[2].name);
  ASSERT_NE(terrain, nullptr);
  EXPECT_LT(backdrop->sortingLayer, terrain->GetComponent<engine::DestructibleTerrainRenderer>()->sortingLayer);

  // Parallax 1 moves with the world, 0 stays on the screen, a half follows the camera half way.
  const engine::Vec2 centre = layout.size * 0.5f;
  const engine::Vec2 moved = centre + engine::Vec2{8, -2};
  struct Case {
    float parallax;
    engine::Vec2 shift;  // of the picture when the camera moves by (8, -2) from the map's centre
  };
  // The picture shifts by (1 - parallax) times the camera's move from the map's centre: for 0.5
  // that is 0.5 * (8, -2) = (4, -1).
  for (const Case& c : {Case{1, {0, 0}}, Case{0, {8, -2}}, Case{0.5f, {4, -1}}}) {
    backdrop->parallax = c.parallax;
    // With the camera at the centre the shift is zero for each parallax tried, so the layer sits
    // where the map puts it.
    EXPECT_EQ(backdrop->DrawnTopLeft(centre), backdrop->topLeft) << c.parallax;
    engine::Vec2 shift = backdrop->DrawnTopLeft(moved) - backdrop->topLeft;
    EXPECT_FLOAT_EQ(shift.x, c.shift.x) << c.parallax;
    EXPECT_FLOAT_EQ(shift.y, c.shift.y) << c.parallax;
  }
}

}  // namespace
