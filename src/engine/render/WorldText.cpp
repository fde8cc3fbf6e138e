/*
 * Converts world sizes to pixels and leaves rendering and caching to TextRenderer; each new pixel
 * size, as when the camera zooms, makes a new cached texture.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float WorldText::Height() const {
  constexpr int probe = 100;
  // Empty text would measure zero, so "Ag" stands in for it. A measured 117 pixels at probe size
  // 100 gives 0.585 units for fontSize 0.5.
  Vec2 measured = TextRenderer::Measure(text.empty() ? "Ag" : text, probe, bold);
  return measured.y > 0 ? measured.y / probe * fontSize : fontSize * 1.17f;
}

void WorldText::Render(SDL_Renderer* renderer, const Camera& camera) {
  if (text.empty() || color.a <= 0) return;
  float ppu = camera.PixelsPerUnit();
  Vec3 scale = transform().lossyScale();
  // The absolute value keeps mirrored objects at a positive size.
  int pixels = std::max(1, static_cast<int>(std::lround(fontSize * ppu * std::fabs(scale.y))));
  Vec2 centre = camera.WorldToScreen(transform().position().xy());
  TextStyle style;
  style.size = pixels;
  style.bold = bold;
  style.color = color;
  style.align = TextAlign::Center;
  style.verticalAlign = TextVerticalAlign::Middle;
  style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * ppu))) : 0;
  style.outlineColor = outlineColor;
  // Without wrapping, the box only carries the centre: its size cancels out when the text is
  // centred in it.
  float boxWidth = static_cast<float>(pixels) * static_cast<float>(text.size() + 2);
  float boxHeight = static_cast<float>(pixels) * 2;
  TextRenderer::Draw(renderer, text, {centre.x - boxWidth / 2, centre.y - boxHeight / 2, boxWidth, boxHeight}, style);
}

}  // namespace engine
