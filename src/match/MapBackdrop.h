#pragma once
// A drawn-only picture of a map (the sky, decorations in front of or behind the terrain) that lags behind
// the camera by its parallax: 1 moves with the world, 0 stays fixed on the screen. The picture is named by
// resource and loaded on the renderer when it is first drawn. Only the part on screen is copied, unrotated:
// the software renderer would otherwise scale the whole picture every frame.
#include <memory>
#include <string>

#include "engine/core/Vec.h"
#include "engine/render/Renderer.h"

namespace engine {
class Texture;
}

namespace bb {

class MapBackdrop : public engine::Cloneable<MapBackdrop, engine::Renderer> {
 public:
  std::string image;  // resource name, as "maps/Meadow_background.png"
  engine::Vec2 topLeft;
  // Where the camera sees the picture at its authored place (the map's centre).
  engine::Vec2 reference;
  float pixelsPerUnit = 32;
  float parallax = 1;
  float opacity = 1;

  // Where the picture's top-left corner is drawn when the camera looks at `view`.
  engine::Vec2 DrawnTopLeft(engine::Vec2 view) const { return topLeft + (view - reference) * (1 - parallax); }

  void Render(SDL_Renderer* renderer, const engine::Camera& camera) override;

 private:
  std::shared_ptr<engine::Texture> texture_;
  SDL_Renderer* loadedOn_ = nullptr;
};

}  // namespace bb
