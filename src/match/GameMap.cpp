#include "match/GameMap.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"

namespace bb {

namespace {

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec3 position) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().SetParent(&parent.transform(), false);
  object.transform().SetPosition(position);
  return object;
}

}  // namespace

GameMap& GameMap::Create(const GameMapLayout& layout, engine::GameObject* parent) {
  engine::GameObject& root = engine::GameObject::Create("Map " + layout.mapName);
  if (parent) root.transform().SetParent(&parent->transform(), false);
  GameMap& map = root.AddComponent<GameMap>(layout);
  SDL_Renderer* renderer = engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;

  // Drawn layers before the first terrain layer lie behind it (the first of all is the sky), later ones in
  // front of everything.
  bool seenTerrain = false;
  for (const MapImageLayer& image : layout.imageLayers) {
    const bool first = &image == &layout.imageLayers.front();
    engine::GameObject& piece = Child(root, image.name, {image.topLeft.x, image.topLeft.y, 0});
    if (image.destructible) {
      piece.tag = "Dest";
      auto& terrain = piece.AddComponent<engine::DestructibleTerrain>();
      terrain.image = image.image;
      terrain.pixelsPerUnit = image.pixelsPerUnit;
      map.terrain.emplace_back(&terrain);
      piece.AddComponent<engine::DestructibleTerrainRenderer>().sortingLayer = TerrainSortingLayer;
      seenTerrain = true;
      continue;
    }
    if (!renderer) continue;
    auto texture = engine::Textures::Load(renderer, image.image);
    if (!texture) continue;
    auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite::Whole(texture, image.pixelsPerUnit);
    sprite.sprite.pivot = {0, 1};  // the layer is placed by its top-left corner
    sprite.color.a = image.opacity;
    sprite.sortingLayer = seenTerrain ? ForegroundSortingLayer : first ? BackgroundSortingLayer : TerrainBackSortingLayer;
  }

  for (const TutorialMarker& marker : layout.tutorialMarkers) {
    engine::GameObject& piece = Child(root, marker.name, marker.position);
    piece.transform().SetRotation(marker.rotation);
    if (marker.kind != "Wall") continue;
    piece.AddComponent<engine::BoxCollider2D>().size = marker.size;
    auto& look = piece.AddComponent<engine::ShapeRenderer>();
    look.size = marker.size;
    look.color = engine::Color::FromBytes(112, 104, 98);
    look.outlineColor = engine::Color::FromBytes(58, 52, 48);
    look.outlinePixels = 3;
    look.sortingLayer = TerrainSortingLayer;
  }
  engine::Log::Info("Map", "built '{}' ({} terrain pieces, {} tutorial pieces)", layout.mapName, map.terrain.size(),
                    layout.tutorialMarkers.size());
  return map;
}

engine::GameObject* GameMap::FindPiece(const std::string& name) const {
  engine::Transform* found = transform().Find(name.c_str());
  return found ? &found->gameObject() : nullptr;
}

}  // namespace bb
