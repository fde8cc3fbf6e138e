#pragma once
// Everything a map file authors: the fields of the map's root component plus the pieces the match scene
// builds from it (terrain images, portals, tutorial walls and markers). World units are metres with y up;
// the map's bottom-left corner is the origin.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "match/DeadZoneShrinkStep.h"

namespace bb {

enum class GameMapType { Default = 0, BattleRoyale = 1, Tutorial = 2 };

std::string_view ToString(GameMapType type);

// A weapon or power-up spawn point. `onlySpawnThisHere` names the one item this point always spawns; empty
// means any item of the map's spawnable list.
struct ItemSpawnPoint {
  engine::Vec3 point;
  std::string onlySpawnThisHere;
};

struct CrateSpawnPoint {
  engine::Vec3 point;
};

// An image layer of the map. Destructible layers become terrain pieces (tag "Dest"); the others are drawn
// only: behind the terrain when they come before it in the layer order, in front when after.
struct MapImageLayer {
  std::string name;
  std::string image;  // resource name, as "maps/Meadow_terrain.png"
  engine::Vec2 topLeft;
  float pixelsPerUnit = 32;
  bool destructible = false;
  // A terrain layer that shots and blasts never cut (bedrock): solid, but kept out of the map's cut list.
  bool diggable = true;
  float opacity = 1;
  float parallax = 1;    // 1 moves with the world, 0 stays on the screen (drawn layers only)
  bool visible = true;   // a hidden drawn layer is not built; terrain is built either way
};

struct PortalLayout {
  std::string name;
  int viewId = 0;  // the portal's scene view id, net::SceneViewIds::Portal(i) for the map's i-th portal
  engine::Vec3 position;  // centre of the trigger
  engine::Vec2 size;
  std::vector<std::string> exits;  // names of the portals a character may come out of; empty: exit only
  engine::Vec3 exitPoint;          // offset from this portal's position at which characters appear
  bool exitOnly() const { return exits.empty(); }
};

// Tutorial pieces: "Wall" (a solid box the script removes), "Marker" (a named place the script waits for),
// "Arrow" (a pointer shown by the script, rotated in degrees counter-clockwise).
struct TutorialMarker {
  std::string kind;
  std::string name;
  engine::Vec3 position;
  engine::Vec2 size;
  float rotation = 0;
};

// The safe circle of a battle-royale map at the start of the zone: its centre and its side (diameter).
struct AcidCircleLayout {
  engine::Vec3 center;
  float sideSize = 0;
};

struct GameMapLayout {
  std::string mapName;
  GameMapType MapType = GameMapType::Default;
  int gameLength = 0;
  bool showTimeLeft = false;
  std::vector<engine::Vec3> playerSpawnPoints;
  std::vector<ItemSpawnPoint> weaponSpawnPoints;
  std::vector<ItemSpawnPoint> powerUpSpawnPoints;
  std::vector<CrateSpawnPoint> powerUpCrateSpawnPoints;
  int powerUpCrateSpawnAmount = 0;
  std::vector<engine::Vec3> tutorialEnemySpawnPoints;
  std::vector<std::string> spawnableWeapons;
  std::vector<std::string> spawnablePowerUps;
  std::string deadZoneVFX;
  AcidCircleLayout acidCircleLayout;
  bool deadZone = false;
  float deadZoneTickRateSeconds = 1;
  float deadZoneDamageFromMaxHealth = 0;
  std::vector<DeadZoneShrinkStep> deadZoneShrinkSteps;
  engine::Vec2 bounds;
  engine::Vec2 boundOffset;

  engine::Vec2 size;  // the whole map in metres
  float pixelsPerUnit = 32;
  std::vector<MapImageLayer> imageLayers;  // in drawing order, bottom first
  std::vector<PortalLayout> portals;
  std::vector<TutorialMarker> tutorialMarkers;
  std::string source;  // the file it was read from

  // Whether a point lies inside the playable rectangle (boundOffset ± bounds).
  bool InBounds(engine::Vec2 point) const;
};

}  // namespace bb
