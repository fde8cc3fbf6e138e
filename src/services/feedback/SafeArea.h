#pragma once
// The screen's safe area in pixels (origin bottom left, y up), as the platform reports it. SDL 2 reports
// none on desktop, so the whole screen is safe there unless a provider is set (the Android layer sets one
// from the display cutout; tests and tools set fixed areas). Simulated devices stand in for phones while
// developing on a desktop, the way the game's editor did.
#include <functional>

#include "engine/render/Screen.h"

namespace bb {

struct SafeRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SafeRect&) const = default;
};

enum class SimDevice { None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR };

class SafeArea {
 public:
  // What the platform reports now: the provider's area, else the full screen.
  static SafeRect Reported();
  static void SetProvider(std::function<SafeRect()> provider);
  static void ClearProvider();

  // True where simulated devices apply (desktop development runs); false on phones.
  static bool SimulationAvailable();
  static void SetSimulationAvailable(bool available);

  // A device's normalised safe rectangle (portrait or landscape) scaled to a screen of this size.
  static SafeRect Simulated(SimDevice device, int screenWidth, int screenHeight);
};

}  // namespace bb
