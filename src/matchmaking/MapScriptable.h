#pragma once
// The table of playable maps, from the resource "Maps" (assets/data/Maps.json):
//   {"maps": [{"name": "Meadow", "icon": "maps/Meadow_icon.png", "layout": "maps/Meadow.tmj"}, ...]}
// `name` is the value of the room property "map"; `layout` is the map file the match scene builds. A map
// marked "testOnly": true (a quick map for tests and bot runs) may be named by a room, but no map pool
// hands it to players.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

class MapDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MapData {
  std::string name;
  std::string icon;    // resource name of the lobby picture
  std::string layout;  // resource name of the map file
  bool testOnly = false;
};

class MapScriptable {
 public:
  std::vector<MapData> maps;

  // The first map of that name, or nullptr.
  const MapData* Find(std::string_view name) const;

  // Reads the table; malformed data raises MapDataError naming the entry.
  static MapScriptable Parse(std::string_view text, std::string_view source = "Maps");
  // The shared table, read from the resource "Maps" on first use (raises MapDataError when it is missing).
  static const MapScriptable& Instance();
};

}  // namespace bb
