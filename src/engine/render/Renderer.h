#pragma once
// Something drawn in the world. Enabled renderers of active objects are drawn each frame by the RenderSystem
// in order of sortingLayer, then sortingOrder, then depth (larger z further away, drawn first).
#include <SDL.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other)
      : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder) {}

  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual void Render(SDL_Renderer* renderer, const Camera& camera) = 0;

  void OnEnable() override;
  void OnDisable() override;

  // The renderers to draw this frame, sorted.
  static std::vector<Renderer*> Sorted();
  static std::size_t Count();
};

}  // namespace engine
