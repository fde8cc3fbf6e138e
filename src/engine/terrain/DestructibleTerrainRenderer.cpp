/*
 * Keeps one texture per terrain chunk and draws those that are on screen and not fully
 * transparent. Render first makes the textures match the piece, rebuilding all of them for a new
 * renderer or chunk count and otherwise refreshing only the dirty chunks, then places each one
 * through the camera. `textures_` and `empty_` share the chunk index and are resized together.
 */
#include "engine/terrain/DestructibleTerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/terrain/DestructibleTerrain.h"

namespace engine {

DestructibleTerrainRenderer::~DestructibleTerrainRenderer() {
  // The renderer may already be gone at shutdown, and its textures with it; OnDestroy frees them in play.
}

// Clearing `renderer_` and the lists makes the next Render with a built piece create everything
// again.
void DestructibleTerrainRenderer::Release() {
  for (SDL_Texture* texture : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  textures_.clear();
  empty_.clear();
  renderer_ = nullptr;
}

void DestructibleTerrainRenderer::OnDestroy() { Release(); }

void DestructibleTerrainRenderer::Render(SDL_Renderer* renderer, const Camera& camera) {
  auto* terrain = GetComponent<DestructibleTerrain>();
  TerrainPiece* piece = terrain ? terrain->piece() : nullptr;
  if (!piece || !renderer) return;
  if (renderer != renderer_ || textures_.size() != static_cast<std::size_t>(piece->chunkCount())) {
    Release();
    renderer_ = renderer;
    textures_.assign(piece->chunkCount(), nullptr);
    empty_.assign(piece->chunkCount(), true);
    for (int i = 0; i < piece->chunkCount(); ++i) {
      PixelRect rect = piece->ChunkRect(i);
      // A failed creation leaves a null slot that uploads and drawing skip; it is not retried
      // until the next full rebuild.
      textures_[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rect.width, rect.height);
      if (textures_[i]) SDL_SetTextureBlendMode(textures_[i], SDL_BLENDMODE_BLEND);
    }
    // Every chunk once at the start, whatever the piece's own dirty list says.
    piece->TakeDirtyChunks();
    for (int i = 0; i < piece->chunkCount(); ++i) {
      const std::vector<std::uint8_t> pixels = piece->ChunkPixels(i);
      PixelRect rect = piece->ChunkRect(i);
      if (textures_[i]) SDL_UpdateTexture(textures_[i], nullptr, pixels.data(), rect.width * 4);
      bool anySolid = false;
      // Alpha is byte 3 of each pixel. Any non-zero value counts, so faint pixels below the mask's
      // solid threshold of 128 are still drawn.
      for (std::size_t p = 3; p < pixels.size() && !anySolid; p += 4) anySolid = pixels[p] != 0;
      empty_[i] = !anySolid;
      ++uploads_;
    }
  }
  for (int i : piece->TakeDirtyChunks()) {
    const std::vector<std::uint8_t> pixels = piece->ChunkPixels(i);
    PixelRect rect = piece->ChunkRect(i);
    if (textures_[i]) SDL_UpdateTexture(textures_[i], nullptr, pixels.data(), rect.width * 4);
    bool anySolid = false;
    for (std::size_t p = 3; p < pixels.size() && !anySolid; p += 4) anySolid = pixels[p] != 0;
    empty_[i] = !anySolid;
    ++uploads_;
  }

  int screenWidth = 0, screenHeight = 0;
  SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
  // Screen pixels per terrain pixel: a camera at 64 per metre and a piece at 32 give 2.
  const float scale = camera.PixelsPerUnit() / piece->settings().pixelsPerUnit;
  for (int i = 0; i < piece->chunkCount(); ++i) {
    if (empty_[i] || !textures_[i]) continue;
    PixelRect rect = piece->ChunkRect(i);
    Vec2 corner = camera.WorldToScreen(piece->PixelToWorld(static_cast<float>(rect.x), static_cast<float>(rect.y)));
    // Edges rounded the same way on both sides of a seam, so neighbouring chunks neither gap nor overlap.
    int left = static_cast<int>(std::lround(corner.x)), top = static_cast<int>(std::lround(corner.y));
    // With a scale of 1.5, a 64-pixel chunk at 10.3 spans 10 to lround(106.3) = 106, and its
    // neighbour starts at 106.
    int right = static_cast<int>(std::lround(corner.x + rect.width * scale));
    int bottom = static_cast<int>(std::lround(corner.y + rect.height * scale));
    // The last two tests drop chunks that round to no width or height when zoomed far out.
    if (left > screenWidth || top > screenHeight || right < 0 || bottom < 0 || right <= left || bottom <= top) continue;
    SDL_Rect dest{left, top, right - left, bottom - top};
    SDL_RenderCopy(renderer, textures_[i], nullptr, &dest);
  }
}

}  // namespace engine
