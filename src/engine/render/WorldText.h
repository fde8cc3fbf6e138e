#pragma once
// Text drawn in the world at its object's position (centred on it), `fontSize` world units tall, coloured
// and outlined: floating damage numbers and labels over things.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class WorldText : public Cloneable<WorldText, Renderer> {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units
  bool bold = true;
  Color color = Color::White();
  float outline = 0.06f;  // world units, 0 for none
  Color outlineColor = Color::Black();

  // The height one line of this text takes, in world units.
  float Height() const;
  void Render(SDL_Renderer* renderer, const Camera& camera) override;
};

}  // namespace engine
