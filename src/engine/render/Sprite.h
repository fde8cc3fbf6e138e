#pragma once
// A picture: a region of a texture with a pivot (0..1 from the region's bottom left) and a pixels-per-unit
// scale for world drawing. Sprite sheets cut a texture into a grid of equal frames.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  SDL_Rect region{0, 0, 0, 0};
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  std::string name;
  // Nine-slice borders in pixels (left, top, right, bottom): sliced UI images keep these edges unstretched.
  int border[4] = {0, 0, 0, 0};
  bool hasBorder() const { return border[0] || border[1] || border[2] || border[3]; }

  bool valid() const { return texture != nullptr && region.w > 0 && region.h > 0; }
  // Size in world units.
  Vec2 worldSize() const {
    return {static_cast<float>(region.w) / pixelsPerUnit, static_cast<float>(region.h) / pixelsPerUnit};
  }
  // The whole texture as one sprite (an invalid sprite for no texture).
  static Sprite Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
};

// A grid of `columns` x `rows` frames, read left to right and top to bottom.
std::vector<Sprite> SliceGrid(const std::shared_ptr<Texture>& texture, int columns, int rows,
                              float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});

}  // namespace engine
