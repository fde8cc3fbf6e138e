/*
 * Draws a sprite or solid rectangle in one of several styles. DrawGraphic fits the destination
 * rectangle, then makes at most one fill call chosen by type, fill and sprite, and adds the
 * outline last.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Draw.h"

namespace engine {

float Image::displayedFill() const { return type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

// Takes 200 wide at x 100, filled 0.25 from End: the width becomes 50 and x becomes 250. Radial360
// returns the rectangle unchanged.
SDL_FRect Image::FilledPart(const SDL_FRect& full, FillMethod method, FillOrigin origin, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  SDL_FRect part = full;
  if (method == FillMethod::Horizontal) {
    part.w = full.w * amount;
    if (origin == FillOrigin::End) part.x = full.x + full.w - part.w;
  } else if (method == FillMethod::Vertical) {
    part.h = full.h * amount;
    // Start is the bottom edge, which on screen is the larger y.
    if (origin == FillOrigin::Start) part.y = full.y + full.h - part.h;
  }
  return part;
}

void Image::DrawGraphic(SDL_Renderer* renderer, const SDL_FRect& screen, float opacity, float canvasScale) {
  Color c = drawColor(opacity);
  SDL_FRect dest = screen;
  if (preserveAspect && sprite.valid()) {
    // Fits the largest centred rectangle of the sprite's shape: a 200 by 100 region in a 100 by
    // 100 node gives 100 by 50, moved down 25.
    float aspect = static_cast<float>(sprite.region.w) / static_cast<float>(sprite.region.h);
    float w = std::min(dest.w, dest.h * aspect);
    float h = w / aspect;
    dest = {dest.x + (dest.w - w) / 2, dest.y + (dest.h - h) / 2, w, h};
  }
  float fill = displayedFill();
  if (c.a > 0 && fill > 0) {
    if (type == Type::Filled && fillMethod == FillMethod::Radial360) {
      float sweep = 360.0f * fill;
      // A quarter fill sweeps 90 degrees from 0 when clockwise, or from 270 otherwise, so either
      // way one edge stays at the top.
      float start = fillClockwise ? 0.0f : 360.0f - sweep;
      Draw::SpritePie(renderer, sprite, dest, start, sweep, c);
    } else if (type == Type::Filled && fill < 1.0f) {
      SDL_FRect part = FilledPart(dest, fillMethod, fillOrigin, fill);
      if (sprite.valid()) {
        // The same fractions cut the sprite and the rectangle, so a partial fill crops the picture
        // instead of squeezing it.
        SDL_FRect uv{(part.x - dest.x) / dest.w, (part.y - dest.y) / dest.h, part.w / dest.w, part.h / dest.h};
        Draw::SpritePart(renderer, sprite, uv, part, c);
      } else {
        Draw::FillRect(renderer, part, c);
      }
    } else if (type == Type::Sliced && sprite.valid() && sprite.hasBorder()) {
      Draw::SpriteSliced(renderer, sprite, dest, canvasScale, c);
    } else if (sprite.valid()) {
      Draw::SpriteRect(renderer, sprite, dest, 0, {0, 0}, false, false, c);
    } else {
      Draw::FillRect(renderer, dest, c);
    }
  }
  // Follows the whole node, not the aspect-fitted rectangle, and is drawn even when the fill is
  // empty.
  if (outlineWidth > 0 && outlineColor.a > 0)
    Draw::OutlineRect(renderer, screen, outlineWidth * canvasScale, outlineColor.WithAlpha(outlineColor.a * opacity));
}

Vec2 Image::PreferredSize() const {
  if (!sprite.valid()) return {-1, -1};
  return {static_cast<float>(sprite.region.w), static_cast<float>(sprite.region.h)};
}

}  // namespace engine
