#pragma once
// Which maps a player may be given by trophy count, from the resource "MapPools"
// (assets/data/MapPools.json):
//   {"MapPools": [{"trophyTreshold": 0, "mapNames": ["Meadow"]}, {"trophyTreshold": 100, ...}]}
// The first line with threshold 0 is the base pool; a table without one is refused when read.
#include <string>
#include <string_view>
#include <vector>

#include "matchmaking/MapScriptable.h"

namespace bb {

struct MapPoolLine {
  int trophyTreshold = 0;
  std::vector<std::string> mapNames;
};

class MapPoolScriptable {
 public:
  std::vector<MapPoolLine> MapPools;

  // The line a player with `trophyCount` trophies draws from: starting at the base pool, each later line whose
  // threshold is strictly below the trophies and strictly above the current line's threshold takes over (of
  // two lines with the same threshold the earlier wins).
  const MapPoolLine& LineFor(int trophyCount) const;
  // A uniformly random map name of LineFor(trophyCount) (drawn with engine::Random).
  std::string GetRandomMap(int trophyCount) const;

  // Reads the table; malformed data (no base pool, a line without maps) raises MapDataError.
  static MapPoolScriptable Parse(std::string_view text, std::string_view source = "MapPools");
  static const MapPoolScriptable& Instance();
};

}  // namespace bb
