#pragma once
// Draws the DestructibleTerrain on the same object: one texture per chunk, uploaded again only for the
// chunks a cut changed, drawn where the piece lies in the world.
#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class DestructibleTerrainRenderer : public Cloneable<DestructibleTerrainRenderer, Renderer> {
 public:
  DestructibleTerrainRenderer() = default;
  DestructibleTerrainRenderer(const DestructibleTerrainRenderer& other) : Cloneable(other) {}
  ~DestructibleTerrainRenderer() override;

  void Render(SDL_Renderer* renderer, const Camera& camera) override;
  void OnDestroy() override;
  // Chunk textures uploaded so far (tests and the profiler).
  long uploads() const { return uploads_; }

 private:
  void Release();

  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<bool> empty_;
  long uploads_ = 0;
};

}  // namespace engine
