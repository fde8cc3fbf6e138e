/*
 * Builds sprites that share ownership of one texture and differ only in the region they show.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite Sprite::Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  Sprite sprite;
  // The size is read before the pointer is moved away below. Without a texture the region stays
  // empty, which makes valid() false.
  if (texture) sprite.region = {0, 0, texture->width(), texture->height()};
  sprite.texture = std::move(texture);
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

std::vector<Sprite> SliceGrid(const std::shared_ptr<Texture>& texture, int columns, int rows, float pixelsPerUnit,
                              Vec2 pivot) {
  std::vector<Sprite> frames;
  if (!texture || columns <= 0 || rows <= 0) return frames;
  // Whole-pixel division: 100 pixels in 3 columns gives frames 33 wide and leaves the last pixel
  // column unused.
  int width = texture->width() / columns;
  int height = texture->height() / rows;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Sprite frame;
      frame.texture = texture;
      frame.region = {column * width, row * height, width, height};
      frame.pivot = pivot;
      frame.pixelsPerUnit = pixelsPerUnit;
      frames.push_back(frame);
    }
  }
  return frames;
}

}  // namespace engine
