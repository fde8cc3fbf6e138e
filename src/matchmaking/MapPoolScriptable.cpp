/*
 * Reads the map pools from JSON and draws a random map name from the pool that fits a player's
 * trophies. Instance loads the shared table once and hands its text to Parse, which refuses tables
 * the lookups could not work with. GetRandomMap then asks LineFor for the line and picks one of
 * its names.
 */
#include "matchmaking/MapPoolScriptable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

namespace bb {

const MapPoolLine& MapPoolScriptable::LineFor(int trophyCount) const {
  const MapPoolLine* current = nullptr;
  for (const MapPoolLine& line : MapPools) {
    if (line.trophyTreshold == 0) {
      current = &line;
      break;
    }
  }
  // Parse refuses tables without a base pool; a table built by hand without one starts at its first line.
  if (!current) current = &MapPools.front();
  // With thresholds 0, 100 and 300, a player with 150 trophies ends on the 100 line, while one
  // with exactly 100 stays on the 0 line. The second comparison, against the current line, means
  // the table need not be sorted.
  for (const MapPoolLine& line : MapPools) {
    if (line.trophyTreshold < trophyCount && line.trophyTreshold > current->trophyTreshold) current = &line;
  }
  return *current;
}

std::string MapPoolScriptable::GetRandomMap(int trophyCount) const {
  const MapPoolLine& line = LineFor(trophyCount);
  // Needs a line with at least one name; Parse guarantees that, a table built by hand has to see
  // to it itself.
  return line.mapNames[engine::Random::Range(0, static_cast<int>(line.mapNames.size()))];
}

MapPoolScriptable MapPoolScriptable::Parse(std::string_view text, std::string_view source) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("MapPools") || !root["MapPools"].is_array()) {
    throw MapDataError(fmt::format("{}: needs an object with a \"MapPools\" array", source));
  }
  MapPoolScriptable table;
  bool haveBase = false;
  for (std::size_t i = 0; i < root["MapPools"].size(); ++i) {
    const auto& entry = root["MapPools"][i];
    // The entry is const, and operator[] on a const object must not be given a missing key, so
    // contains comes first. A threshold written as 100.0 is refused, being a floating-point
    // number.
    if (!entry.is_object() || !entry.contains("trophyTreshold") || !entry["trophyTreshold"].is_number_integer()) {
      throw MapDataError(fmt::format("{}: line {} needs an integer \"trophyTreshold\"", source, i));
    }
    MapPoolLine line;
    line.trophyTreshold = entry["trophyTreshold"].get<int>();
    if (!entry.contains("mapNames") || !entry["mapNames"].is_array() || entry["mapNames"].empty()) {
      throw MapDataError(fmt::format("{}: line {} needs a non-empty \"mapNames\" array", source, i));
    }
    for (const auto& name : entry["mapNames"]) {
      if (!name.is_string()) throw MapDataError(fmt::format("{}: line {}: map names must be strings", source, i));
      line.mapNames.push_back(name.get<std::string>());
    }
    haveBase = haveBase || line.trophyTreshold == 0;
    table.MapPools.push_back(std::move(line));
  }
  // Checked after the loop because the base line may stand anywhere in the array; an empty array
  // is refused here too.
  if (!haveBase) throw MapDataError(fmt::format("{}: no line with trophyTreshold 0 (the base pool)", source));
  return table;
}

const MapPoolScriptable& MapPoolScriptable::Instance() {
  static const MapPoolScriptable instance = [] {
    auto text = engine::Resources::LoadText("MapPools");
    if (!text) throw MapDataError("MapPools: resource not found");
    return Parse(*text);
  }();
  return instance;
}

}  // namespace bb
