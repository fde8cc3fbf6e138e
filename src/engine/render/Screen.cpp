/*
 * Holds one process-wide surface size, with a default that applies until SetSize is called.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
ScreenOrientation Screen::orientation() {
  // A square surface counts as landscape.
  return screenWidth < screenHeight ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetSize(int width, int height) {
  // Zero or negative sizes are ignored, keeping the last good one.
  if (width > 0 && height > 0) {
    screenWidth = width;
    screenHeight = height;
  }
}

}  // namespace engine
