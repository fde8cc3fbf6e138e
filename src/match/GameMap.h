#pragma once
// The component at the root of a map layout in a scene: the map's authored fields (GameMapLayout) and its
// state during a match. Create builds a layout into the scene, the same for the match and the sandbox:
// - the terrain pieces (tag "Dest", drawn chunk by chunk);
// - the drawn-only image layers as backdrops with their parallax, behind the terrain when they come before
//   it in the layer order, in front when after;
// - the portals: trigger boxes tagged "Portal" named as in the map, with their look (the layout carries
//   each portal's scene view id; whoever has the network attaches the view through `onPortal`);
// - the tutorial walls (solid static boxes named as in the map) and named empty objects for the tutorial
//   markers and arrows.
// Spawn, crate, power-up and weapon points stay in the layout for whoever places characters and items.
// Pictures are named, so the same objects are built with or without a renderer.
#include <functional>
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

struct GameMapBuildOptions {
  engine::GameObject* parent = nullptr;  // the scene root when null
  // Called once per portal, in map order, after its object is built.
  std::function<void(engine::GameObject& portal, const PortalLayout& layout)> onPortal;
};

class GameMap : public engine::Cloneable<GameMap>, public GameMapLayout {
 public:
  // Drawing order of the map's pieces (characters and effects draw above at sorting layer 0 and up).
  static constexpr int BackgroundSortingLayer = -20;
  static constexpr int TerrainBackSortingLayer = -15;
  static constexpr int TerrainSortingLayer = -10;
  static constexpr int PortalSortingLayer = 1;
  static constexpr int ForegroundSortingLayer = 20;
  // Grip of the terrain under feet (tuned in the sandbox).
  static constexpr float TerrainFriction = 0.6f;

  GameMap() = default;
  explicit GameMap(GameMapLayout layout) : GameMapLayout(std::move(layout)) {}

  int currentDeadZoneStep = 0;
  // The power-up pickups placed on the map (filled by whoever spawns them; the tutorial counts them).
  std::vector<engine::Ref<engine::GameObject>> spawnedPowerUps;
  // The map's poison zone, set by whoever builds it (battle-royale maps).
  engine::Ref<AcidCircle> acidCircle;
  // The terrain pieces that shots and blasts cut; `bedrock` holds the solid ones that nothing cuts.
  std::vector<engine::Ref<engine::DestructibleTerrain>> terrain;
  std::vector<engine::Ref<engine::DestructibleTerrain>> bedrock;
  // The portal objects, in map order (the same order as `portals`).
  std::vector<engine::Ref<engine::GameObject>> portalObjects;

  // Builds `layout` into the scene and returns the root's component.
  static GameMap& Create(const GameMapLayout& layout, const GameMapBuildOptions& options);
  static GameMap& Create(const GameMapLayout& layout, engine::GameObject* parent = nullptr);
  // The map's object (portal, wall, marker or arrow) of that name, or nullptr.
  engine::GameObject* FindPiece(const std::string& name) const;
  // The camera's limits: the playable rectangle's bottom-left and top-right corners.
  engine::Vec2 BoundsMin() const { return boundOffset - bounds; }
  engine::Vec2 BoundsMax() const { return boundOffset + bounds; }
};

}  // namespace bb
