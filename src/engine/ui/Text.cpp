/*
 * Draws text in screen pixels but measures its preferred size in canvas units. DrawGraphic
 * therefore scales font and outline by canvasScale, while PreferredSize uses the unscaled font
 * size, so layout does not depend on the window.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Draw.h"

namespace engine {

void Text::DrawGraphic(SDL_Renderer* renderer, const SDL_FRect& screen, float opacity, float canvasScale) {
  TextStyle style;
  // Rounded to whole pixels and at least 1: size 36 at scale 0.5 becomes 18.
  style.size = std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
  style.bold = bold;
  style.color = color * tint;
  style.align = alignment;
  style.verticalAlign = verticalAlignment;
  style.wrap = wrap;
  // A thin outline keeps at least one pixel when scaled down; only a width of zero or less turns
  // it off.
  style.outline = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * canvasScale))) : 0;
  style.outlineColor = outlineColor;
  TextRenderer::Draw(renderer, text, screen, style, opacity);
  if (showCaret) {
    Vec2 measured = TextRenderer::Measure(text, style.size, bold);
    float lineHeight = static_cast<float>(style.size) * 1.2f;
    float x = screen.x + measured.x;
    // Centred text ends at half the sum of both widths: 100 of text in a 200 wide box puts the
    // caret at 150.
    if (alignment == TextAlign::Center) x = screen.x + (screen.w + measured.x) / 2;
    if (alignment == TextAlign::Right) x = screen.x + screen.w;
    float y = screen.y;
    if (verticalAlignment == TextVerticalAlign::Middle) y = screen.y + (screen.h - lineHeight) / 2;
    if (verticalAlignment == TextVerticalAlign::Bottom) y = screen.y + screen.h - lineHeight;
    Color c = style.color.WithAlpha(style.color.a * opacity);
    Draw::FillRect(renderer, {x + 1, y, std::max(2.0f, canvasScale * 3), lineHeight}, c);
  }
}

Vec2 Text::PreferredSize() const {
  int size = std::max(1, static_cast<int>(std::lround(fontSize)));
  int wrapWidth = 0;
  if (wrap) {
    if (auto* rect = GetComponent<RectTransform>()) wrapWidth = std::max(1, static_cast<int>(rect->size().x));
  }
  Vec2 measured = TextRenderer::Measure(text, size, bold, wrapWidth);
  // Empty text still reserves a line's height, about 42 units at size 36.
  if (text.empty()) measured.y = static_cast<float>(size) * 1.17f;
  return measured;
}

}  // namespace engine
