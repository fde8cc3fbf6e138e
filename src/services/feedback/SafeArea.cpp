/*
 * Supplies the screen rectangle that content should keep to, in pixels. Reported asks an installed
 * provider and otherwise answers with the full screen, while Simulated scales a device's stored
 * fractions to a given screen size. The provider and the simulation flag are shared by the whole
 * process.
 */
#include "services/feedback/SafeArea.h"

namespace bb {
namespace {

std::function<SafeRect()>& Provider() {
  static std::function<SafeRect()> provider;
  return provider;
}

#ifdef __ANDROID__
bool simulationAvailable = false;
#else
bool simulationAvailable = true;
#endif

// Rectangles as x, y, width and height in fractions of the screen, from 0 to 1.
struct DeviceAreas {
  SafeRect portrait;
  SafeRect landscape;
};

DeviceAreas AreasOf(SimDevice device) {
  switch (device) {
    case SimDevice::iPhoneX:
      return {{0, 0.04187192f, 1, 0.9039409f}, {0.054187194f, 0.056f, 0.89162564f, 0.944f}};
    case SimDevice::iPhoneXsMax:
      return {{0, 0.03794643f, 1, 0.9129464f}, {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}};
    case SimDevice::Pixel3XL_LSL:
      return {{0, 0, 1, 0.94222975f}, {0, 0, 0.94222975f, 1}};
    case SimDevice::Pixel3XL_LSR:
      // Mirrors the case above in landscape: the inset is at the left, and 0.05777027 + 0.94222975
      // reaches the right edge.
      return {{0, 0, 1, 0.94222975f}, {0.05777027f, 0, 0.94222975f, 1}};
    case SimDevice::None:
      break;
  }
  return {{0, 0, 1, 1}, {0, 0, 1, 1}};
}

}  // namespace

SafeRect SafeArea::Reported() {
  if (Provider()) return Provider()();
  return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void SafeArea::SetProvider(std::function<SafeRect()> provider) { Provider() = std::move(provider); }
void SafeArea::ClearProvider() { Provider() = nullptr; }
bool SafeArea::SimulationAvailable() { return simulationAvailable; }
void SafeArea::SetSimulationAvailable(bool available) { simulationAvailable = available; }

SafeRect SafeArea::Simulated(SimDevice device, int screenWidth, int screenHeight) {
  DeviceAreas areas = AreasOf(device);
  // A square screen counts as landscape. For iPhoneX at 1000 by 2000, portrait gives y about 83.7
  // and height about 1807.9.
  const SafeRect& n = screenWidth < screenHeight ? areas.portrait : areas.landscape;
  auto w = static_cast<float>(screenWidth);
  auto h = static_cast<float>(screenHeight);
  return {n.x * w, n.y * h, n.width * w, n.height * h};
}

}  // namespace bb
