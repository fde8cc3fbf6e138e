#pragma once
// Draws a sprite at its object's world position, rotation and scale, tinted and optionally flipped.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Render(SDL_Renderer* renderer, const Camera& camera) override;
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
