#pragma once
// The size of the drawing surface in pixels and its orientation, as the drawing system last saw it (tests and
// tools may set it). Portrait when narrower than tall.
namespace engine {

enum class ScreenOrientation { AutoRotation, Portrait, LandscapeLeft };

class Screen {
 public:
  static int width();
  static int height();
  static ScreenOrientation orientation();
  static void SetSize(int width, int height);
};

}  // namespace engine
