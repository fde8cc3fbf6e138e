/*
 * Reads the table of maps from JSON and looks maps up by name. Instance loads the text once and
 * passes it to Parse, which stops at the first bad entry, so a table is either complete or not
 * there at all. Find then searches the finished list.
 */
#include "matchmaking/MapScriptable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace bb {

// The pointer leads into `maps`, so it holds only while that vector is unchanged. Parse accepts
// duplicate names, of which the earlier entry is found.
const MapData* MapScriptable::Find(std::string_view name) const {
  for (const MapData& map : maps) {
    if (map.name == name) return &map;
  }
  return nullptr;
}

MapScriptable MapScriptable::Parse(std::string_view text, std::string_view source) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("maps") || !root["maps"].is_array()) {
    throw MapDataError(fmt::format("{}: needs an object with a \"maps\" array", source));
  }
  MapScriptable table;
  for (std::size_t i = 0; i < root["maps"].size(); ++i) {
    const auto& entry = root["maps"][i];
    // An optional field that is missing or not a string becomes an empty string. An entry that is
    // not an object fails at its required name, before testOnly is looked at.
    auto field = [&](const char* key, bool required) {
      if (entry.is_object() && entry.contains(key) && entry[key].is_string()) return entry[key].get<std::string>();
      if (required) throw MapDataError(fmt::format("{}: map {} needs a string \"{}\"", source, i, key));
      return std::string();
    };
    MapData map{field("name", true), field("icon", false), field("layout", true)};
    if (entry.contains("testOnly")) {
      if (!entry["testOnly"].is_boolean()) {
        throw MapDataError(fmt::format("{}: map {}: \"testOnly\" must be true or false", source, i));
      }
      map.testOnly = entry["testOnly"].get<bool>();
    }
    if (map.name.empty()) throw MapDataError(fmt::format("{}: map {} has an empty name", source, i));
    table.maps.push_back(std::move(map));
  }
  return table;
}

const MapScriptable& MapScriptable::Instance() {
  // If loading throws, the static stays uninitialised and the next call tries again.
  static const MapScriptable instance = [] {
    auto text = engine::Resources::LoadText("Maps");
    if (!text) throw MapDataError("Maps: resource not found");
    return Parse(*text);
  }();
  return instance;
}

}  // namespace bb
