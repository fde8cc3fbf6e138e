/*
 * Turns world transforms into screen rectangles and corners for Draw. For sprites, SetSprite only
 * records a name; the lookup is put off until Render has a renderer, and its result is written
 * into the public sprite field. Shapes need no lookup and are computed afresh on each draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Draw.h"
#include "engine/render/SpriteSheets.h"

namespace engine {

void SpriteRenderer::SetSprite(const std::string& sheet, int frame) {
  // The frame name must be empty too, since changing from a named frame to a numbered one needs a
  // new lookup.
  if (sheet_ == sheet && frame_ == frame && frameName_.empty()) return;
  sheet_ = sheet;
  frame_ = frame;
  frameName_.clear();
  // An empty sheet has nothing to look up, so the current sprite stays as it is.
  dirty_ = !sheet_.empty();
}

void SpriteRenderer::SetSprite(const std::string& sheet, const std::string& frameName) {
  if (sheet_ == sheet && frameName_ == frameName) return;
  sheet_ = sheet;
  frame_ = 0;
  frameName_ = frameName;
  dirty_ = !sheet_.empty();
}

bool SpriteRenderer::Resolve(SDL_Renderer* renderer) {
  if (sheet_.empty()) return sprite.valid();
  if (!renderer) return false;
  // The cut frames are reused while both sheet and renderer match, because textures belong to the
  // renderer that made them.
  if (framesSheet_ != sheet_ || framesRenderer_ != renderer) {
    frames_ = SpriteSheets::Frames(renderer, sheet_);
    framesSheet_ = sheet_;
    framesRenderer_ = renderer;
  }
  dirty_ = false;
  // Cleared first, so a name or index that finds nothing draws nothing instead of the previous
  // picture.
  sprite = {};
  if (!frameName_.empty()) {
    for (const Sprite& candidate : frames_)
      if (candidate.name == frameName_) sprite = candidate;
  } else if (frame_ >= 0 && frame_ < static_cast<int>(frames_.size())) {
    sprite = frames_[static_cast<std::size_t>(frame_)];
  }
  return sprite.valid();
}

void SpriteRenderer::Render(SDL_Renderer* renderer, const Camera& camera) {
  // A renderer change forces a new lookup even when the name is unchanged. A failed lookup is not
  // repeated each frame, as Resolve clears the flag and remembers the renderer.
  if (dirty_ || (!sheet_.empty() && framesRenderer_ != renderer)) Resolve(renderer);
  if (!sprite.valid() || color.a <= 0) return;
  Vec3 scale = transform().lossyScale();
  float ppu = camera.PixelsPerUnit();
  Vec2 worldSize = sprite.worldSize();
  float w = worldSize.x * std::fabs(scale.x) * ppu;
  float h = worldSize.y * std::fabs(scale.y) * ppu;
  Vec2 anchor = camera.WorldToScreen(transform().position().xy());
  // The pivot is measured from the bottom left; on screen y runs down.
  float pivotX = (flipX != (scale.x < 0) ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
  // A negative scale mirrors the picture, so together with the flip flag it cancels out. With
  // pivot y 0.25 and a height of 100, the anchor lies 75 pixels below the top, or 25 when flipped.
  float pivotY = (flipY != (scale.y < 0) ? sprite.pivot.y : 1 - sprite.pivot.y) * h;
  SDL_FRect dest{anchor.x - pivotX, anchor.y - pivotY, w, h};
  // World rotation runs counterclockwise and Draw expects clockwise degrees, hence the minus sign.
  Draw::SpriteRect(renderer, sprite, dest, -transform().rotation(), {pivotX, pivotY}, flipX != (scale.x < 0),
                   flipY != (scale.y < 0), color);
}

void ShapeRenderer::Render(SDL_Renderer* renderer, const Camera& camera) {
  Vec3 scale = transform().lossyScale();
  float ppu = camera.PixelsPerUnit();
  Vec2 center = camera.WorldToScreen(transform().position().xy());
  float w = size.x * std::fabs(scale.x) * ppu;
  float h = size.y * std::fabs(scale.y) * ppu;
  if (shape == Shape::Circle) {
    // The larger side sets the radius, so an uneven scale still gives a circle and not an ellipse.
    float radius = std::max(w, h) / 2;
    if (color.a > 0) Draw::FillCircle(renderer, center, radius, color);
    if (outlinePixels > 0 && outlineColor.a > 0) Draw::OutlineCircle(renderer, center, radius, outlinePixels, outlineColor);
    return;
  }
  // Negated for the same reason as for sprites: screen y runs down.
  float radians = -transform().rotation() * 3.14159265f / 180.0f;
  float c = std::cos(radians);
  float s = std::sin(radians);
  std::vector<Vec2> corners;
  for (Vec2 local : {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}})
    corners.push_back({center.x + local.x * c - local.y * s, center.y + local.x * s + local.y * c});
  // The fill goes first so the outline stays on top; a transparent fill leaves just the outline.
  if (color.a > 0) Draw::FillConvex(renderer, corners, color);
  if (outlinePixels > 0 && outlineColor.a > 0) Draw::Outline(renderer, corners, outlinePixels, outlineColor);
}

}  // namespace engine
