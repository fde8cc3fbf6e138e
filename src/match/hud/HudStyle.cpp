/*
 * Builds the HUD's pictures, labels and plates on top of UiFactory. HudPlate goes through
 * HudPicture, which goes through SetHudPicture, so the choice between a sprite and a flat colour
 * is made in one place. The renderer is looked up on each use and may be null, in which case
 * labels are not measured.
 */
#include "match/hud/HudStyle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"

namespace bb {
namespace {

SDL_Renderer* CurrentRenderer() {
  return engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
}

}  // namespace

void SetHudPicture(engine::Image& image, const std::string& sheet, const std::string& frame,
                   const engine::Color& fallback) {
  engine::Sprite sprite = frame.empty() ? engine::SpriteSheets::Frame(CurrentRenderer(), sheet)
                                        : engine::SpriteSheets::Frame(CurrentRenderer(), sheet, frame);
  if (sprite.valid()) {
    image.sprite = sprite;
    image.type = sprite.hasBorder() ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    // Resets the colour so that a fallback left by an earlier call does not tint the picture.
    image.color = engine::Color::White();
  } else {
    image.sprite = {};
    image.color = fallback;
  }
}

engine::GameObject& HudPicture(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                               engine::Vec2 size, const std::string& sheet, const std::string& frame,
                               const engine::Color& fallback) {
  engine::GameObject& node = engine::UiFactory::Image(name, parent, position, size, fallback);
  auto* image = node.GetComponent<engine::Image>();
  // Decoration must not catch pointer input meant for the controls it may cover.
  image->raycastTarget = false;
  SetHudPicture(*image, sheet, frame, fallback);
  return node;
}

engine::GameObject& HudLabel(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                             engine::Vec2 size, const std::string& text, float fontSize, const engine::Color& color,
                             engine::TextAlign align, bool bold) {
  engine::GameObject& node = engine::UiFactory::Text(name, parent, position, size, text, fontSize, color, align);
  auto* label = node.GetComponent<engine::Text>();
  label->bold = bold;
  label->outlineWidth = fontSize >= 40 ? 4 : 3;
  label->outlineColor = HudInk;
  return node;
}

void FitLabel(engine::Text& label, float maxWidth, float fontSize) {
  // The full size is set before measuring, since the width depends on it; this also lets a label
  // grow back when its text gets shorter.
  label.fontSize = fontSize;
  // Measuring opens the fonts, which only a run that draws sets up and closes again.
  if (CurrentRenderer() == nullptr) return;
  const float width = label.PreferredSize().x;
  // At size 40, a text 500 wide with 400 allowed becomes 32. One 1000 wide would need 16 but stops
  // at 24, so a very long text can still overrun. Rounding down keeps the result from landing just
  // above the limit.
  if (width > maxWidth && width > 0) label.fontSize = std::max(fontSize * 0.6f, std::floor(fontSize * maxWidth / width));
}

engine::GameObject& HudPlate(const std::string& name, engine::GameObject& parent, engine::Vec2 position, float height,
                             float padding, float spacing) {
  // The width of twice the height is only a starting value; the fitter below replaces it with the
  // width of the row.
  engine::GameObject& plate = HudPicture(name, parent, position, {height * 2, height}, "HudPlate");
  auto& row = plate.AddComponent<engine::HorizontalLayoutGroup>();
  row.padding = {padding, padding, 0, 0};
  row.spacing = spacing;
  row.childAlignment = engine::ChildAlignment::MiddleCenter;
  // Texts take the width they measure, so the plate fits them.
  row.childControlWidth = true;
  auto& fitter = plate.AddComponent<engine::ContentSizeFitter>();
  fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  return plate;
}

}  // namespace bb
