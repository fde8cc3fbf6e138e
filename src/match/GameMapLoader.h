#pragma once
// Reads a map layout from a Tiled map (.tmj). The conventions, one tile = one metre = tilewidth pixels:
// - map properties: MapType ("Default", "BattleRoyale", "Tutorial"), mapName (else the file name),
//   gameLength, showTimeLeft, powerUpCrateSpawnAmount, deadZone, deadZoneTickRateSeconds,
//   deadZoneDamageFromMaxHealth, deadZoneShrinkSteps (a JSON array of {pauseBeforeStart,
//   deadZoneShrinkingSpeedPerSecond, deadZoneRadius}), spawnableWeapons and spawnablePowerUps (comma lists),
//   deadZoneVFX;
// - image layers: class "Terrain" (or property destructible true) for destructible terrain (property
//   diggable false: solid rock that shots and blasts never cut), others drawn only (property parallax,
//   default 1);
// - objects by class: "PlayerSpawn", "WeaponSpawn" and "PowerUpSpawn" (property onlySpawnThisHere),
//   "CrateSpawn", "TutorialEnemySpawn", "Portal" (property exits: comma list of portal names; exitPointX,
//   exitPointY in metres; portal i in the map's object order gets scene view id SceneViewIds::Portal(i)), "Bounds" (a rectangle), "AcidCircle" (its width is the safe circle's side),
//   "TutorialWall", "TutorialMarker", "TutorialArrow". Points use their position, rectangles their centre.
// A broken map raises MapLoadError naming the file and the layer or object at fault.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "match/GameMapLayout.h"

namespace bb {

class MapLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameMapLoader {
 public:
  static constexpr int PlayerSpawnCount = 8;

  // A map by resource name ("maps/Meadow.tmj"), images resolved beside it.
  static GameMapLayout Load(std::string_view resourceName);
  // A map from text; `resourceName` names it in errors and places its images.
  static GameMapLayout Parse(std::string_view text, std::string_view resourceName);
};

}  // namespace bb
