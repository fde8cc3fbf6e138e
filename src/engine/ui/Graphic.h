#pragma once
// Something the UI draws on its node's rectangle: images and texts. `color` is the authored colour (tweens
// animate it); `tint` is set by a button's press and disabled states and multiplies it. A graphic with
// raycastTarget receives pointer hits.
#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic& other)
      : Component(other), color(other.color), raycastTarget(other.raycastTarget), tint(other.tint) {}

  Color color = Color::White();
  bool raycastTarget = true;
  Color tint = Color::White();

  // Draws into `screen` (pixels, y down); `opacity` comes from the canvas groups above.
  virtual void DrawGraphic(SDL_Renderer* renderer, const SDL_FRect& screen, float opacity, float canvasScale) = 0;
  // Preferred size in canvas units for layouts; negative when the graphic has no opinion.
  virtual Vec2 PreferredSize() const { return {-1, -1}; }
  Color drawColor(float opacity) const {
    Color c = color * tint;
    return c.WithAlpha(c.a * opacity);
  }
};

}  // namespace engine
