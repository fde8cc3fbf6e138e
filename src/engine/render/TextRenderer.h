#pragma once
// Text through SDL2_ttf with DejaVu Sans. Each distinct (text, size, weight, wrap width, outline) is rendered
// once into a white texture and cached; colour is applied when drawing, so a colour tween costs nothing.
// Entries unused for a few seconds of frames are dropped. Frame thread only.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  int size = 32;  // pixels
  bool bold = false;
  Color color = Color::White();
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool wrap = false;
  int outline = 0;  // outline width in pixels, 0 for none
  Color outlineColor = Color::Black();
};

class TextRenderer {
 public:
  // The font file used for everything (DejaVu Sans from fonts-dejavu-core).
  static const char* FontPath(bool bold);
  // The font at a size, opened once; nullptr (logged) when SDL_ttf or the font is missing.
  static TTF_Font* Font(int size, bool bold = false);

  // Pixel size of the text drawn in one line, or wrapped at wrapWidth (> 0).
  static Vec2 Measure(const std::string& text, int size, bool bold = false, int wrapWidth = 0);

  // Draws the text inside `box` (screen pixels) with the style's alignment; wrapped at the box width when the
  // style asks. The opacity multiplies the colours' alpha.
  static void Draw(SDL_Renderer* renderer, const std::string& text, const SDL_FRect& box, const TextStyle& style,
                   float opacity = 1.0f);

  // Drops cached textures not used in the last `frames` calls of EndFrame.
  static void EndFrame(int frames = 300);
  static void Clear();
  // Clear, and closes the fonts and SDL_ttf (at shutdown).
  static void Shutdown();
  static std::size_t CachedCount();
};

}  // namespace engine
