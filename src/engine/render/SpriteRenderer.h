#pragma once
// Draws a sprite at its object's world position, rotation and scale, tinted and optionally flipped.
// The picture is either set directly (`sprite`) or named: a sheet of the sprite manifest and a frame of it,
// resolved on the renderer when it is first drawn, so that builders and headless runs never need a renderer.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // Names the picture to draw: frame `frame` of `sheet` (an empty sheet clears the name and keeps `sprite`).
  void SetSprite(const std::string& sheet, int frame = 0);
  // Names the picture by the frame's name in the sheet's frameNames.
  void SetSprite(const std::string& sheet, const std::string& frameName);
  const std::string& sheet() const { return sheet_; }
  int frame() const { return frame_; }

  // Resolves a named picture on `renderer` now (drawing does it too); false when the name finds nothing.
  bool Resolve(SDL_Renderer* renderer);
  void Render(SDL_Renderer* renderer, const Camera& camera) override;

 private:
  std::string sheet_;
  int frame_ = 0;
  std::string frameName_;
  bool dirty_ = false;
  // The frames of the last sheet resolved, kept so an animation switching frames does not cut the sheet again.
  std::string framesSheet_;
  SDL_Renderer* framesRenderer_ = nullptr;
  std::vector<Sprite> frames_;
};

// A filled (and optionally outlined) rectangle or circle of `size` world units, for markers and art-less
// placeholders.
class ShapeRenderer : public Cloneable<ShapeRenderer, Renderer> {
 public:
  enum class Shape { Rectangle, Circle };
  Shape shape = Shape::Rectangle;
  Vec2 size{1, 1};
  Color color = Color::White();
  Color outlineColor = Color::Clear();
  float outlinePixels = 0;

  void Render(SDL_Renderer* renderer, const Camera& camera) override;
};

}  // namespace engine
