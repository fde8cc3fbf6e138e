/*
 * Tests how the map loader turns Tiled JSON into a layout, mostly without map files on disk.
 * Fixture builds a small valid map as a JSON tree, EveryKind extends it, and the tests change
 * single pieces before Load writes the tree out as text for GameMapLoader::Parse. The good cases
 * check unit conversion, defaults and order; the broken ones compare the whole error message.
 * Several tests reach into the tree by position, so they rely on the order of properties and
 * objects in Fixture. The terrain picture named there must exist among the resources, since the
 * loader looks for it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "match/GameMapLoader.h"
#include "platform/RoomService.h"

namespace {

using bb::GameMapLoader;
using bb::GameMapType;
using bb::MapLoadError;
using nlohmann::json;

// A small valid map: 20 x 10 tiles of 32 px (20 x 10 m), eight spawns on a row, one crate point, two portals.
json Fixture() {
  json spawns = json::array();
  // Ids run from 1 to 8 and x from 32 to 480 px, which is 1 m to 15 m and inside the 640 px
  // bounds. The object at index i has id i + 1, and error messages give the id.
  for (int i = 0; i < 8; ++i) {
    spawns.push_back({{"id", i + 1}, {"name", ""}, {"type", "PlayerSpawn"}, {"point", true},
                      {"x", 32 + i * 64}, {"y", 256}, {"width", 0}, {"height", 0}});
  }
  // Braces decide the JSON kind here: a list made up of pairs that start with a string becomes an
  // object, other lists become arrays. Keep the properties in the order MapType, gameLength,
  // powerUpCrateSpawnAmount, because tests overwrite them by index.
  return {
      {"width", 20}, {"height", 10}, {"tilewidth", 32}, {"tileheight", 32}, {"orientation", "orthogonal"},
      {"properties",
       {{{"name", "MapType"}, {"type", "string"}, {"value", "Default"}},
        {{"name", "gameLength"}, {"type", "int"}, {"value", 120}},
        {{"name", "powerUpCrateSpawnAmount"}, {"type", "int"}, {"value", 1}}}},
      {"layers",
       {{{"id", 1}, {"name", "Terrain"}, {"type", "imagelayer"}, {"class", "Terrain"}, {"image", "Arena_terrain.png"}},
        {{"id", 2}, {"name", "Spawns"}, {"type", "objectgroup"}, {"objects", spawns}},
        {{"id", 3},
         {"name", "Items"},
         {"type", "objectgroup"},
         {"objects",
          {{{"id", 10}, {"type", "CrateSpawn"}, {"point", true}, {"x", 320}, {"y", 200}},
           {{"id", 11}, {"type", "PowerUpSpawn"}, {"point", true}, {"x", 352}, {"y", 200},
            {"properties", {{{"name", "onlySpawnThisHere"}, {"type", "string"}, {"value", "Shield"}}}}}}}},
        {{"id", 4},
         {"name", "Portals"},
         {"type", "objectgroup"},
         {"objects",
          {{{"id", 20}, {"name", "A"}, {"type", "Portal"}, {"x", 32}, {"y", 32}, {"width", 32}, {"height", 64},
            {"properties", {{{"name", "exits"}, {"type", "string"}, {"value", "B"}}}}},
           {{"id", 21}, {"name", "B"}, {"type", "Portal"}, {"x", 544}, {"y", 32}, {"width", 32}, {"height", 64}}}}},
        {{"id", 5},
         {"name", "Zone"},
         {"type", "objectgroup"},
         {"objects", {{{"id", 30}, {"name", "Bounds"}, {"type", "Bounds"}, {"x", 0}, {"y", 0}, {"width", 640}, {"height", 320}}}}}}},
  };
}

// The path is a label for the text passed in: it supplies the map name, the folder that image
// names are joined to and the prefix of error messages.
bb::GameMapLayout Load(const json& map) { return GameMapLoader::Parse(map.dump(), "maps/Fixture.tmj"); }

// Returns a reference into map, so callers edit the tree in place; adding or removing layers can
// invalidate it. Layers nested in a group aren't searched, and a wrong name throws instead of
// adding an entry.
json& LayerNamed(json& map, const std::string& name) {
  for (auto& layer : map["layers"]) {
    if (layer["name"] == name) return layer;
  }
  throw std::runtime_error("no layer " + name);
}

TEST(GameMapLoader, ReadsFieldsAndPlacesObjectsInWorldMetresWithYUp) {
  bb::GameMapLayout map = Load(Fixture());
  EXPECT_EQ(map.mapName, "Fixture");
  EXPECT_EQ(map.MapType, GameMapType::Default);
  EXPECT_EQ(map.gameLength, 120);
  ASSERT_EQ(map.playerSpawnPoints.size(), 8u);
  // Pixel (32, 256) of a 320 px tall map: x 1 m, y (320 - 256) / 32 = 2 m.
  EXPECT_FLOAT_EQ(map.playerSpawnPoints[0].x, 1);
  EXPECT_FLOAT_EQ(map.playerSpawnPoints[0].y, 2);
  ASSERT_EQ(map.powerUpSpawnPoints.size(), 1u);
  EXPECT_EQ(map.powerUpSpawnPoints[0].onlySpawnThisHere, "Shield");
  // Rectangles by their centre.
  EXPECT_FLOAT_EQ(map.boundOffset.x, 10);
  EXPECT_FLOAT_EQ(map.boundOffset.y, 5);
  // bounds is half the size: 640 / 32 / 2 = 10 and 320 / 32 / 2 = 5. It equals the offset here
  // because the rectangle starts at the origin.
  EXPECT_FLOAT_EQ(map.bounds.x, 10);
  EXPECT_FLOAT_EQ(map.bounds.y, 5);
  ASSERT_EQ(map.portals.size(), 2u);
  // Portal A covers x 32 to 64 and y 32 to 96, so its centre is pixel (48, 64): 48 / 32 = 1.5 and
  // (320 - 64) / 32 = 8.
  EXPECT_FLOAT_EQ(map.portals[0].position.x, 1.5f);
  EXPECT_FLOAT_EQ(map.portals[0].position.y, 8);
  EXPECT_EQ(map.portals[0].exits, std::vector<std::string>{"B"});
  // B lists no exits, and that is what makes it exit-only.
  EXPECT_TRUE(map.portals[1].exitOnly());
  ASSERT_EQ(map.imageLayers.size(), 1u);
  EXPECT_TRUE(map.imageLayers[0].destructible);
  // The image name is resolved against the folder of the map file.
  EXPECT_EQ(map.imageLayers[0].image, "maps/Arena_terrain.png");
  EXPECT_FLOAT_EQ(map.imageLayers[0].topLeft.y, 10);
}

// The fixture with one of every other kind: drawn layers with a parallax and a hidden one, a weapon point,
// tutorial pieces and dummy points, and a third portal in a group after the others.
json EveryKind() {
  json map = Fixture();
  json& layers = map["layers"];
  // Sky goes to the front and Sketch right after it, so the order is Sky, Sketch, Terrain, which
  // the test reads by index. Sky lacks the Terrain class and so must not come out destructible.
  layers.insert(layers.begin(), json{{"id", 40}, {"name", "Sky"}, {"type", "imagelayer"}, {"image", "Arena_background.png"},
                                     {"properties", {{{"name", "parallax"}, {"type", "float"}, {"value", 0.25}}}}});
  layers.insert(layers.begin() + 1, json{{"id", 41}, {"name", "Sketch"}, {"type", "imagelayer"},
                                         {"image", "Arena_terrain_back.png"}, {"visible", false}, {"opacity", 0.5}});
  LayerNamed(map, "Items")["objects"].push_back(
      {{"id", 12}, {"type", "WeaponSpawn"}, {"point", true}, {"x", 384}, {"y", 200},
       {"properties", {{{"name", "onlySpawnThisHere"}, {"type", "string"}, {"value", "SniperRifle"}}}}});
  layers.push_back({{"id", 42},
                    {"name", "Tutorial"},
                    {"type", "objectgroup"},
                    {"objects",
                     {{{"id", 50}, {"name", "wall"}, {"type", "TutorialWall"}, {"x", 64}, {"y", 64}, {"width", 32}, {"height", 96}},
                      {{"id", 51}, {"name", "gate"}, {"type", "TutorialMarker"}, {"x", 96}, {"y", 64}, {"width", 32}, {"height", 32}},
                      {{"id", 52}, {"name", "arrow"}, {"type", "TutorialArrow"}, {"point", true}, {"x", 128}, {"y", 96}, {"rotation", 90}},
                      {{"id", 53}, {"type", "TutorialEnemySpawn"}, {"point", true}, {"x", 160}, {"y", 96}}}}});
  // Wrapped in a group below and appended last, so its portal C must come after A and B. The exits
  // string must be split at the comma, with the space after it dropped.
  json late = {{"id", 43},
               {"name", "More portals"},
               {"type", "objectgroup"},
               {"objects", {{{"id", 60}, {"name", "C"}, {"type", "Portal"}, {"x", 288}, {"y", 32}, {"width", 32}, {"height", 64},
                             {"properties", {{{"name", "exits"}, {"type", "string"}, {"value", "A, B"}},
                                             {{"name", "exitPointY"}, {"type", "float"}, {"value", 0.5}}}}}}}};
  layers.push_back({{"id", 44}, {"name", "Group"}, {"type", "group"}, {"layers", {late}}});
  return map;
}

TEST(GameMapLoader, ReadsEveryKindOfLayerAndObject) {
  bb::GameMapLayout map = Load(EveryKind());
  ASSERT_EQ(map.imageLayers.size(), 3u);
  EXPECT_EQ(map.imageLayers[0].name, "Sky");
  EXPECT_FALSE(map.imageLayers[0].destructible);
  EXPECT_FLOAT_EQ(map.imageLayers[0].parallax, 0.25f);
  EXPECT_TRUE(map.imageLayers[0].visible);
  EXPECT_FALSE(map.imageLayers[1].visible);
  EXPECT_FLOAT_EQ(map.imageLayers[1].opacity, 0.5f);
  EXPECT_FLOAT_EQ(map.imageLayers[1].parallax, 1);
  EXPECT_TRUE(map.imageLayers[2].destructible);

  ASSERT_EQ(map.weaponSpawnPoints.size(), 1u);
  EXPECT_EQ(map.weaponSpawnPoints[0].onlySpawnThisHere, "SniperRifle");
  EXPECT_FLOAT_EQ(map.weaponSpawnPoints[0].point.x, 12);
  ASSERT_EQ(map.powerUpCrateSpawnPoints.size(), 1u);
  ASSERT_EQ(map.tutorialEnemySpawnPoints.size(), 1u);
  EXPECT_FLOAT_EQ(map.tutorialEnemySpawnPoints[0].x, 5);

  ASSERT_EQ(map.tutorialMarkers.size(), 3u);
  EXPECT_EQ(map.tutorialMarkers[0].kind, "Wall");
  EXPECT_EQ(map.tutorialMarkers[0].name, "wall");
  // Markers carry their full size, unlike bounds: 96 / 32 = 3.
  EXPECT_FLOAT_EQ(map.tutorialMarkers[0].size.y, 3);
  EXPECT_EQ(map.tutorialMarkers[1].kind, "Marker");
  EXPECT_EQ(map.tutorialMarkers[2].kind, "Arrow");
  EXPECT_FLOAT_EQ(map.tutorialMarkers[2].rotation, -90) << "Tiled turns clockwise, the game counter-clockwise";

  // Portals take their scene view ids in map order, a grouped one after the others.
  ASSERT_EQ(map.portals.size(), 3u);
  const std::vector<std::pair<std::string, int>> expected = {
      {"A", net::SceneViewIds::Portal(0)}, {"B", net::SceneViewIds::Portal(1)}, {"C", net::SceneViewIds::Portal(2)}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(map.portals[i].name, expected[i].first);
    EXPECT_EQ(map.portals[i].viewId, expected[i].second) << map.portals[i].name;
  }
  EXPECT_EQ(map.portals[2].exits, (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(map.portals[2].exitPoint.y, 0.5f);
}

TEST(GameMapLoader, AcceptsTheClassFieldOfTiled19AndGroupOffsets) {
  json map = Fixture();
  json& spawns = LayerNamed(map, "Spawns");
  // Moves the class name from type to class on each spawn, leaving no type to fall back on.
  for (auto& object : spawns["objects"]) {
    object["class"] = object["type"];
    object.erase("type");
  }
  // Wrap the spawns in a group moved 32 px right.
  json group = {{"id", 9}, {"name", "Group"}, {"type", "group"}, {"offsetx", 32}, {"offsety", 0}, {"layers", {spawns}}};
  // spawns refers to the layer's slot in map. group already holds a copy of it, so the assignment
  // puts the group in its place without losing the layer.
  spawns = group;
  bb::GameMapLayout layout = Load(map);
  ASSERT_EQ(layout.playerSpawnPoints.size(), 8u);
  // 32 px of its own plus 32 px from the group is 64 px, or 2 m.
  EXPECT_FLOAT_EQ(layout.playerSpawnPoints[0].x, 2);
}

TEST(GameMapLoader, ABrokenMapIsReportedWithTheFileAndThePieceAtFault) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    std::string expected;
  };
  // Each lambda gets its own fresh Fixture, so the faults don't add up. Messages name objects by
  // id rather than index: objects[2] of Spawns is object 3, and objects[4], moved to 700 px and so
  // past the 640 px bounds, is object 5. Where an object has a name, as portal A does, it follows
  // the id.
  const std::vector<Case> cases = {
      {"seven spawns", [](json& m) { LayerNamed(m, "Spawns")["objects"].erase(0); },
       "maps/Fixture.tmj: has 7 player spawn points, needs 8"},
      {"misspelt class", [](json& m) { LayerNamed(m, "Spawns")["objects"][2]["type"] = "PlayerSpwan"; },
       "maps/Fixture.tmj: layer 'Spawns', object 3: unknown object class \"PlayerSpwan\""},
      {"exit to nowhere",
       [](json& m) { LayerNamed(m, "Portals")["objects"][0]["properties"][0]["value"] = "B, Nowhere"; },
       "maps/Fixture.tmj: layer 'Portals', object 20 'A': exit \"Nowhere\" is no portal of this map"},
      {"more crates than points",
       [](json& m) { m["properties"][2]["value"] = 3; },
       "maps/Fixture.tmj: map properties: powerUpCrateSpawnAmount 3 exceeds the 1 crate spawn points"},
      {"spawn outside the bounds", [](json& m) { LayerNamed(m, "Spawns")["objects"][4]["x"] = 700; },
       "maps/Fixture.tmj: layer 'Spawns', object 5: lies outside the map's bounds"},
      {"no bounds", [](json& m) { LayerNamed(m, "Zone")["objects"] = json::array(); },
       "maps/Fixture.tmj: has no \"Bounds\" rectangle"},
      {"integer property written as text",
       [](json& m) { m["properties"][1] = {{"name", "gameLength"}, {"type", "string"}, {"value", "long"}}; },
       "maps/Fixture.tmj: map properties: property 'gameLength' must be an integer"},
      {"missing image", [](json& m) { LayerNamed(m, "Terrain")["image"] = "missing.png"; },
       "maps/Fixture.tmj: layer 'Terrain': image \"maps/missing.png\" not found"},
      {"unknown map type", [](json& m) { m["properties"][0]["value"] = "Royale"; },
       "maps/Fixture.tmj: map properties: MapType \"Royale\" is not Default, BattleRoyale or Tutorial"},
      {"battle royale without a zone", [](json& m) { m["properties"][0]["value"] = "BattleRoyale"; },
       "maps/Fixture.tmj: a battle-royale map needs an \"AcidCircle\""},
      {"bad shrink steps",
       [](json& m) {
         // The step is valid JSON but lacks the speed, so the error comes from checking the
         // fields, not from parsing the string.
         m["properties"].push_back({{"name", "deadZoneShrinkSteps"}, {"type", "string"}, {"value", R"([{"pauseBeforeStart":3}])"}});
       },
       "maps/Fixture.tmj: map property deadZoneShrinkSteps: step 0 needs a number \"deadZoneShrinkingSpeedPerSecond\""},
      {"more portals than scene view ids",
       [](json& m) {
         json& portals = LayerNamed(m, "Portals")["objects"];
         // A and B are already there, so P0 to P97 fill the limit of 100 and P98, with id 198, is
         // the first one too many. That portal has to be the one named.
         for (int i = 0; i < net::SceneViewIds::MaxPortals; ++i) {
           portals.push_back({{"id", 100 + i}, {"name", "P" + std::to_string(i)}, {"type", "Portal"}, {"x", 64},
                              {"y", 64}, {"width", 32}, {"height", 32}});
         }
       },
       "maps/Fixture.tmj: layer 'Portals', object 198 'P98': a map has at most 100 portals"},
      {"object coordinate not a number", [](json& m) { LayerNamed(m, "Items")["objects"][0]["x"] = "left"; },
       "maps/Fixture.tmj: layer 'Items', object 10: \"x\" must be a number"},
  };
  for (const auto& c : cases) {
    json map = Fixture();
    c.breakIt(map);
    // An unexpected success is recorded and the loop goes on to the next case. An exception of an
    // unrelated type isn't caught here and fails the test.
    try {
      Load(map);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const MapLoadError& error) {
      EXPECT_EQ(std::string(error.what()), c.expected) << c.what;
    }
  }
  // Cut-off JSON and a missing file must surface as MapLoadError too, so callers have one type to
  // catch.
  EXPECT_THROW(GameMapLoader::Parse("{\"width\": 3,", "maps/Fixture.tmj"), MapLoadError);
  EXPECT_THROW(GameMapLoader::Load("maps/NoSuchMap.tmj"), MapLoadError);
}

TEST(GameMapLoader, ReadsShrinkStepsInOrder) {
  json map = Fixture();
  // Index 0 is MapType. Changing it makes the AcidCircle added below compulsory, as the error
  // cases show.
  map["properties"][0]["value"] = "BattleRoyale";
  map["properties"].push_back({{"name", "deadZoneShrinkSteps"}, {"type", "string"},
                               {"value", R"([{"pauseBeforeStart":30,"deadZoneShrinkingSpeedPerSecond":2,"deadZoneRadius":20},
                                            {"pauseBeforeStart":10,"deadZoneShrinkingSpeedPerSecond":1.5,"deadZoneRadius":5}])"}});
  LayerNamed(map, "Zone")["objects"].push_back(
      {{"id", 31}, {"type", "AcidCircle"}, {"x", 0}, {"y", 0}, {"width", 640}, {"height", 320}});
  bb::GameMapLayout layout = Load(map);
  ASSERT_EQ(layout.deadZoneShrinkSteps.size(), 2u);
  EXPECT_FLOAT_EQ(layout.deadZoneShrinkSteps[0].pauseBeforeStart, 30);
  EXPECT_FLOAT_EQ(layout.deadZoneShrinkSteps[1].deadZoneShrinkingSpeedPerSecond, 1.5f);
  EXPECT_FLOAT_EQ(layout.deadZoneShrinkSteps[1].deadZoneRadius, 5);
  // The 640 px wide AcidCircle gives 640 / 32 = 20, a full length and not half of it like bounds.
  EXPECT_FLOAT_EQ(layout.acidCircleLayout.sideSize, 20);
}

}  // namespace
