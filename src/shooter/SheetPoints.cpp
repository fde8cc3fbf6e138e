#include "shooter/SheetPoints.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteSheets.h"
#include "engine/resources/Resources.h"

namespace shooter {
namespace {

// sheet -> point -> pixels from the frame's top left.
using PointTable = std::map<std::string, std::map<std::string, engine::Vec2>>;

const PointTable& Table() {
  static const PointTable table = [] {
    PointTable points;
    auto text = engine::Resources::LoadText("Sprites");
    if (!text) return points;
    nlohmann::json manifest = nlohmann::json::parse(*text, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("sheets") || !manifest["sheets"].is_array()) return points;
    for (const auto& sheet : manifest["sheets"]) {
      if (!sheet.is_object() || !sheet.contains("points") || !sheet["points"].is_object()) continue;
      auto& entry = points[sheet.value("name", "")];
      for (const auto& [name, p] : sheet["points"].items())
        if (p.is_object()) entry[name] = {p.value("x", 0.0f), p.value("y", 0.0f)};
    }
    return points;
  }();
  return table;
}

}  // namespace

std::optional<engine::Vec2> SheetPoints::Find(const std::string& sheet, const std::string& point) {
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(sheet);
  auto found = Table().find(sheet);
  if (!info || found == Table().end()) return std::nullopt;
  auto p = found->second.find(point);
  if (p == found->second.end()) return std::nullopt;
  float ppu = info->pixelsPerUnit > 0 ? info->pixelsPerUnit : 100.0f;
  return engine::Vec2{(p->second.x - info->pivotPixels.x) / ppu, (info->pivotPixels.y - p->second.y) / ppu};
}

}  // namespace shooter
