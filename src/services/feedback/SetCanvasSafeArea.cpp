/*
 * Turns the safe rectangle into anchor fractions for one panel. Awake finds the RectTransform and
 * runs the first Refresh; Update runs Refresh again each frame, and only a changed area, screen
 * size or orientation goes on to ApplySafeArea. The last seen values are the state that keeps
 * unchanged frames cheap.
 */
#include "services/feedback/SetCanvasSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace bb {

SimDevice SetCanvasSafeArea::Sim = SimDevice::None;

void SetCanvasSafeArea::Awake() {
  auto* panel = GetComponent<engine::RectTransform>();
  if (!panel) {
    engine::Log::Error("SafeArea", "Cannot apply safe area - no RectTransform found on {}", gameObject().name);
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Panel = *panel;
  Refresh();
}

SafeRect SetCanvasSafeArea::GetSafeArea() const {
  if (Sim != SimDevice::None && SafeArea::SimulationAvailable())
    return SafeArea::Simulated(Sim, engine::Screen::width(), engine::Screen::height());
  return SafeArea::Reported();
}

void SetCanvasSafeArea::Refresh() {
  SafeRect area = GetSafeArea();
  int width = engine::Screen::width();
  int height = engine::Screen::height();
  engine::ScreenOrientation orientation = engine::Screen::orientation();
  if (area != LastSafeArea || width != LastScreenSize[0] || height != LastScreenSize[1] ||
      orientation != LastOrientation) {
    LastScreenSize[0] = width;
    LastScreenSize[1] = height;
    LastOrientation = orientation;
    ApplySafeArea(area);
  }
}

void SetCanvasSafeArea::ApplySafeArea(SafeRect r) {
  // Stored before the axis overrides below, since Refresh compares it with the raw area; the
  // adjusted one could look like a change every frame.
  LastSafeArea = r;
  auto w = static_cast<float>(engine::Screen::width());
  auto h = static_cast<float>(engine::Screen::height());
  if (!ConformX) {
    r.x = 0;
    r.width = w;
  }
  if (!ConformY) {
    r.y = 0;
    r.height = h;
  }
  engine::RectTransform* panel = Panel.get();
  if (panel && w > 0 && h > 0) {
    // On a 1000 by 2000 screen, y 100 and height 1800 give vertical anchors 0.05 and 0.95.
    engine::Vec2 min{r.x / w, r.y / h};
    engine::Vec2 max{(r.x + r.width) / w, (r.y + r.height) / h};
    // A negative anchor leaves the panel as it was.
    if (min.x >= 0 && min.y >= 0 && max.x >= 0 && max.y >= 0) {
      panel->anchorMin = min;
      panel->anchorMax = max;
    }
  }
  if (Logging)
    engine::Log::Info("SafeArea", "New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                      gameObject().name, r.x, r.y, r.width, r.height, w, h);
}

}  // namespace bb
