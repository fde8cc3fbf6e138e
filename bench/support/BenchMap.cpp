/*
 * Decodes a map picture into tightly packed RGBA bytes, which AddGround takes by value and moves
 * into a new terrain component, so a temporary is handed over without copying its pixels.
 */
#include "BenchMap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "match/weapons/CombatHooks.h"

namespace benchsupport {

engine::ApplicationConfig FastWindowless() {
  engine::ApplicationConfig config;
  config.fast = true;
  config.createWindow = false;
  return config;
}

MapPixels LoadMapPixels(const std::string& resource) {
  const std::string path = engine::Resources::PathOf(resource).string();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // A failed load passes null on, so the one check below covers both failures. RGBA32 means bytes
  // in R, G, B, A order on any CPU.
  SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!surface) {
    std::fprintf(stderr, "cannot read the map picture %s: %s\n", path.c_str(), SDL_GetError());
    std::exit(EXIT_FAILURE);
  }
  MapPixels p;
  p.width = surface->w;
  p.height = surface->h;
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y) {
    // SDL may pad its rows, so the source advances by pitch and the target by width * 4, which is
    // 15360 bytes for 3840 pixels.
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    std::copy(row, row + p.width * 4, p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4);
  }
  SDL_FreeSurface(surface);
  return p;
}

engine::DestructibleTerrain& AddGround(MapPixels map) {
  engine::GameObject& ground = engine::GameObject::Create("Terrain");
  ground.tag = bb::combat_tags::Destructible;
  // The position is the top-left corner: 1792 rows put it at y = 56.
  ground.transform().SetPosition({0, map.height / PixelsPerMetre, 0});
  auto& terrain = ground.AddComponent<engine::DestructibleTerrain>();
  terrain.SetPixels(map.width, map.height, std::move(map.rgba));
  return terrain;
}

}  // namespace benchsupport
