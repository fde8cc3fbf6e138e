#pragma once
// The component at the root of a map layout in the match scene: the map's authored fields (GameMapLayout)
// and its state during a match. Create builds a layout into the scene: the terrain pieces (tag "Dest",
// drawn chunk by chunk), the drawn-only image layers behind them, the tutorial walls (solid static boxes
// named as in the map), and named empty objects for the tutorial markers and arrows.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "match/GameMapLayout.h"

namespace engine {
class DestructibleTerrain;
}

namespace bb {

class AcidCircle;

class GameMap : public engine::Cloneable<GameMap>, public GameMapLayout {
 public:
  // Drawing order of the map's pieces (characters and effects draw above at sorting layer 0 and up).
  static constexpr int BackgroundSortingLayer = -20;
  static constexpr int TerrainBackSortingLayer = -15;
  static constexpr int TerrainSortingLayer = -10;
  static constexpr int ForegroundSortingLayer = 20;

  GameMap() = default;
  explicit GameMap(GameMapLayout layout) : GameMapLayout(std::move(layout)) {}

  int currentDeadZoneStep = 0;
  // The power-up pickups placed on the map (filled by whoever spawns them; the tutorial counts them).
  std::vector<engine::Ref<engine::GameObject>> spawnedPowerUps;
  // The map's poison zone, set by whoever builds it (battle-royale maps).
  engine::Ref<AcidCircle> acidCircle;
  std::vector<engine::Ref<engine::DestructibleTerrain>> terrain;

  // Builds `layout` under `parent` (at the scene root when null) and returns the root's component. Drawn
  // layers are only made when the application has a renderer.
  static GameMap& Create(const GameMapLayout& layout, engine::GameObject* parent = nullptr);
  // The map's object (wall, marker or arrow) of that name, or nullptr.
  engine::GameObject* FindPiece(const std::string& name) const;
};

}  // namespace bb
