/*
 * Looks up a named point and turns its pixels, y down, into units from the pivot, y up: at 100
 * pixels per unit, 20 pixels above the pivot becomes 0.2.
 */
#include "shooter/SheetPoints.h"

#include "engine/render/SpriteSheets.h"

namespace shooter {

std::optional<engine::Vec2> SheetPoints::Find(const std::string& sheet, const std::string& point) {
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(sheet);
  if (!info) return std::nullopt;
  auto p = info->points.find(point);
  if (p == info->points.end()) return std::nullopt;
  float ppu = info->pixelsPerUnit > 0 ? info->pixelsPerUnit : 100.0f;
  return engine::Vec2{(p->second.x - info->pivotPixels.x) / ppu, (info->pivotPixels.y - p->second.y) / ppu};
}

}  // namespace shooter
