#pragma once
// A sprite (or, without one, a solid rectangle) stretched over the node; a sliced image keeps its sprite's
// borders unstretched (buttons and panels of any size). Filled images show only a part:
// horizontally or vertically from an origin edge, or radially (a clock hand sweeping from the top, the
// grenade cool-down). fillAmount below 0 shows nothing and above 1 everything.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class FillOrigin { Start, End };  // left/bottom, or right/top; radial fills always start at the top

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;  // canvas units

  // The fill as displayed (clamped to 0..1).
  float displayedFill() const;
  // The part of a rectangle a horizontal or vertical fill covers (y down, as on screen).
  static SDL_FRect FilledPart(const SDL_FRect& full, FillMethod method, FillOrigin origin, float amount);

  void DrawGraphic(SDL_Renderer* renderer, const SDL_FRect& screen, float opacity, float canvasScale) override;
  Vec2 PreferredSize() const override;
};

}  // namespace engine
