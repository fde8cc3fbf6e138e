#pragma once
// Immediate drawing helpers on an SDL_Renderer, in screen pixels (origin top left, y down). Filled shapes go
// through SDL_RenderGeometry as triangle lists; sprites through SDL_RenderCopyExF with tint, rotation and flip.
#include <SDL.h>

#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class Draw {
 public:
  static void FillRect(SDL_Renderer* renderer, const SDL_FRect& rect, const Color& color);
  static void OutlineRect(SDL_Renderer* renderer, const SDL_FRect& rect, float thickness, const Color& color);
  static void FillCircle(SDL_Renderer* renderer, Vec2 center, float radius, const Color& color, int segments = 32);
  static void OutlineCircle(SDL_Renderer* renderer, Vec2 center, float radius, float thickness, const Color& color,
                            int segments = 32);
  // A convex polygon, points in order (either winding).
  static void FillConvex(SDL_Renderer* renderer, const std::vector<Vec2>& points, const Color& color);
  // A closed outline of `thickness` pixels through the points.
  static void Outline(SDL_Renderer* renderer, const std::vector<Vec2>& points, float thickness, const Color& color);
  static void Line(SDL_Renderer* renderer, Vec2 from, Vec2 to, float thickness, const Color& color);
  // A pie slice: from `startDegrees` (0 = up, clockwise on screen) over `sweepDegrees`.
  static void FillPie(SDL_Renderer* renderer, Vec2 center, float radius, float startDegrees, float sweepDegrees,
                      const Color& color);

  // The sprite's region drawn into `dest`, rotated by `degrees` clockwise on screen about `pivot` (pixels
  // from dest's top left), flipped and tinted.
  static void SpriteRect(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float degrees,
                         SDL_FPoint pivot, bool flipX, bool flipY, const Color& tint);
  // A sub-rectangle of the sprite: `part` in 0..1 of the region, from its top left.
  static void SpritePart(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& part, const SDL_FRect& dest,
                         const Color& tint);
  // The sprite as a nine-slice: corners unscaled (times `borderScale`), edges stretched along, centre filled.
  static void SpriteSliced(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float borderScale,
                           const Color& tint);
  // A pie slice of the sprite (radial fills): texture coordinates follow the positions.
  static void SpritePie(SDL_Renderer* renderer, const Sprite& sprite, const SDL_FRect& dest, float startDegrees,
                        float sweepDegrees, const Color& tint);
};

}  // namespace engine
