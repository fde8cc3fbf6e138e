#pragma once
// A UI text: DejaVu Sans at fontSize canvas units, coloured, aligned in its rectangle, optionally wrapped at
// the rectangle's width and outlined for readability over the game. An input field turns the caret on.
#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Cloneable<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 36;
  bool bold = false;
  TextAlign alignment = TextAlign::Left;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  bool wrap = false;
  float outlineWidth = 0;  // canvas units
  Color outlineColor = Color::Black();
  bool showCaret = false;

  void SetText(std::string value) { text = std::move(value); }
  void DrawGraphic(SDL_Renderer* renderer, const SDL_FRect& screen, float opacity, float canvasScale) override;
  // The size the text needs in canvas units (wrapped at the node's width when wrapping).
  Vec2 PreferredSize() const override;
};

}  // namespace engine
