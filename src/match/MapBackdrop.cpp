/*
 * Draws the visible part of one map picture, shifted by its parallax. Each frame clips the picture
 * to the output, then maps that rectangle back to texture pixels.
 */
#include "match/MapBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace bb {

void MapBackdrop::Render(SDL_Renderer* renderer, const engine::Camera& camera) {
  // The renderer is remembered even when no texture came back, so the load is not repeated every
  // frame.
  if (loadedOn_ != renderer) {
    texture_ = image.empty() ? nullptr : engine::Textures::Load(renderer, image);
    loadedOn_ = renderer;
  }
  if (!texture_) return;
  engine::Vec2 at = DrawnTopLeft(camera.transform().position().xy());
  engine::Vec2 screen = camera.WorldToScreen(at);
  // Screen pixels per texture pixel: a camera at 64 per unit and a picture at 32 give 2.
  float scale = camera.PixelsPerUnit() / pixelsPerUnit;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  float left = std::max(screen.x, 0.0f), top = std::max(screen.y, 0.0f);
  float right = std::min(screen.x + texture_->width() * scale, static_cast<float>(width));
  float bottom = std::min(screen.y + texture_->height() * scale, static_cast<float>(height));
  if (right <= left || bottom <= top) return;
  SDL_Rect source{static_cast<int>((left - screen.x) / scale), static_cast<int>((top - screen.y) / scale),
                  static_cast<int>(std::ceil((right - left) / scale)), static_cast<int>(std::ceil((bottom - top) / scale))};
  // Float error in the rounded-up size could carry it past the texture's edge.
  source.w = std::min(source.w, texture_->width() - source.x);
  source.h = std::min(source.h, texture_->height() - source.y);
  SDL_FRect dest{left, top, source.w * scale, source.h * scale};
  SDL_SetTextureAlphaMod(texture_->sdl(), static_cast<Uint8>(std::clamp(opacity, 0.0f, 1.0f) * 255));
  SDL_RenderCopyF(renderer, texture_->sdl(), &source, &dest);
}

}  // namespace bb
