/*
 * Turns a finished GameMapLayout into scene objects under one root object. Create gives the root a
 * GameMap component holding its own copy of the layout, then runs the three builders on it: image
 * layers, portals, tutorial pieces. The builders read from that copy and write the terrain and
 * portal objects back into the component, so it has to exist before they run.
 */
#include "match/GameMap.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"
#include "match/MapBackdrop.h"

namespace bb {

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec3 position) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetParent(&parent.transform(), false);
  object.transform().SetPosition(position);
  return object;
}

// The place of a drawn-only picture depends on what came before it. For example sky, hills, ground
// (terrain) and grass get the sorting layers -20, -15, -10 and 20, with orders 0 to 3.
void BuildImageLayers(GameMap& map, engine::GameObject& root) {
  const engine::Vec2 centre = map.size * 0.5f;
  // Drawn layers before the first terrain layer lie behind it (the first of all is the sky), later ones in
  // front of everything.
  bool seenTerrain = false;
  // One counter serves terrain and backdrops alike, so pieces that share a sorting layer keep
  // their order from the map. Skipped layers use up no number.
  int order = 0;
  for (const MapImageLayer& image : map.imageLayers) {
    // Comparing addresses works because the loop takes references; with a copy it would be false
    // throughout. A hidden first layer still counts as the first, so the backdrop after it goes to
    // TerrainBackSortingLayer.
    const bool first = &image == &map.imageLayers.front();
    if (!image.destructible && !image.visible) continue;
    engine::GameObject& piece = Child(root, image.name, {image.topLeft.x, image.topLeft.y, 0});
    // Both kinds of terrain get the same components; `diggable` just decides which of the map's
    // two lists holds the piece.
    if (image.destructible) {
      piece.tag = "Dest";
      auto& terrain = piece.AddComponent<engine::DestructibleTerrain>();
      terrain.image = image.image;
      terrain.pixelsPerUnit = image.pixelsPerUnit;
      terrain.friction = GameMap::TerrainFriction;
      (image.diggable ? map.terrain : map.bedrock).emplace_back(&terrain);
      auto& drawn = piece.AddComponent<engine::DestructibleTerrainRenderer>();
      drawn.sortingLayer = GameMap::TerrainSortingLayer;
      drawn.sortingOrder = order++;
      seenTerrain = true;
      continue;
    }
    auto& backdrop = piece.AddComponent<MapBackdrop>();
    backdrop.image = image.image;
    backdrop.topLeft = image.topLeft;
    backdrop.reference = centre;
    backdrop.pixelsPerUnit = image.pixelsPerUnit;
    backdrop.parallax = image.parallax;
    backdrop.opacity = image.opacity;
    backdrop.sortingLayer = seenTerrain ? GameMap::ForegroundSortingLayer
                            : first    ? GameMap::BackgroundSortingLayer
                                       : GameMap::TerrainBackSortingLayer;
    backdrop.sortingOrder = order++;
  }
}

void BuildPortals(GameMap& map, engine::GameObject& root, const GameMapBuildOptions& options) {
  for (const PortalLayout& portal : map.portals) {
    engine::GameObject& piece = Child(root, portal.name, portal.position);
    piece.tag = "Portal";
    auto& trigger = piece.AddComponent<engine::BoxCollider2D>();
    trigger.size = portal.size;
    trigger.isTrigger = true;
    auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
    sprite.sortingLayer = GameMap::PortalSortingLayer;
    engine::AnimationClip spin = engine::SpriteSheets::NamedClip(portal.exitOnly() ? "PortalExit" : "Portal", "Spin");
    // The sheet is taken before the clip is moved into the animator below; the other way round
    // this would read a moved-from clip.
    sprite.SetSprite(spin.sheet);
    piece.AddComponent<engine::Animator>().AddState(std::move(spin));
    map.portalObjects.emplace_back(&piece);
    // Runs last, when the trigger, the look and the list entry are in place. Calling an empty
    // std::function throws, and the short Create overload leaves it empty, hence the test.
    if (options.onPortal) options.onPortal(piece, portal);
  }
}

void BuildTutorialPieces(GameMap& map, engine::GameObject& root) {
  for (const TutorialMarker& marker : map.tutorialMarkers) {
    engine::GameObject& piece = Child(root, marker.name, marker.position);
    piece.transform().SetRotation(marker.rotation);
    // Markers and arrows stop here as placed, rotated, named objects without collider or look. A
    // wall's box and its drawn shape below share one size, so what is seen is what blocks.
    if (marker.kind != "Wall") continue;
    piece.AddComponent<engine::BoxCollider2D>().size = marker.size;
    auto& look = piece.AddComponent<engine::ShapeRenderer>();
    look.size = marker.size;
    look.color = engine::Color::FromBytes(112, 104, 98);
    look.outlineColor = engine::Color::FromBytes(58, 52, 48);
    look.outlinePixels = 3;
    look.sortingLayer = GameMap::TerrainSortingLayer;
  }
}

}  // namespace

GameMap& GameMap::Create(const GameMapLayout& layout, engine::GameObject* parent) {
  GameMapBuildOptions options;
  options.parent = parent;
  return Create(layout, options);
}

GameMap& GameMap::Create(const GameMapLayout& layout, const GameMapBuildOptions& options) {
  engine::GameObject& root = engine::GameObject::Create("Map " + layout.mapName);
  if (options.parent) root.transform().SetParent(&options.parent->transform(), false);
  GameMap& map = root.AddComponent<GameMap>(layout);
  BuildImageLayers(map, root);
  BuildPortals(map, root, options);
  BuildTutorialPieces(map, root);
  engine::Log::Info("Map", "built '{}' ({} terrain pieces, {} portals, {} tutorial pieces)", layout.mapName,
                    map.terrain.size(), map.portalObjects.size(), layout.tutorialMarkers.size());
  return map;
}

// Image layers hang under the same root by their own names, and the loader refuses duplicate names
// among portals alone, so a piece looked up here needs a name of its own.
engine::GameObject* GameMap::FindPiece(const std::string& name) const {
  engine::Transform* found = transform().Find(name.c_str());
  return found ? &found->gameObject() : nullptr;
}

}  // namespace bb
