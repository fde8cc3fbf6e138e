/*
 * Reads a Tiled map into a GameMapLayout and stops with a MapLoadError, naming the resource and
 * the place in it, when the map breaks a rule of the match. Load fetches the text and passes it to
 * Parse, which builds the TiledMap and hands it to a Reader. The Reader takes the map properties,
 * then the layers and their objects, and checks last what depends on the whole map. On the way it
 * notes where objects came from, so that those late checks can still point at the right one.
 */
#include "match/GameMapLoader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/resources/Resources.h"
#include "engine/tiled/TiledMap.h"
#include "platform/RoomService.h"

namespace bb {

namespace {

using engine::TiledLayer;
using engine::TiledLayerKind;
using engine::TiledMap;
using engine::TiledObject;
using engine::TiledProperties;

std::string Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Blank items are dropped, so "a, ,b," gives "a" and "b", and an empty text gives an empty list.
// After a trailing comma `start` equals the size, which substr still accepts.
std::vector<std::string> CommaList(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string item = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

// The largest image a map may use, on a side and in all (a 64-megapixel terrain is 256 MB of pixels).
constexpr std::uint32_t kMaxImageSide = engine::TiledMap::MaxSidePixels;
// 67,108,864 pixels, which 8192 x 8192 meets exactly. The ull suffix keeps the product in 64 bits.
constexpr std::uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

// A PNG's size from its header, without decoding it; nullopt when the file is no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just to the end of the picture's size: 8 of signature, 4 of chunk length, 4 of
  // "IHDR", then 4 each for width and height. A file that is shorter or cannot be opened fails the
  // read below.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header) ||
      !std::equal(header + 12, header + 16, "IHDR"))
    return std::nullopt;
  // PNG stores numbers with the high byte first: 00 00 04 00 is 1024. The bytes are widened to
  // unsigned 32 bits before the shift, so a high first byte cannot run into a sign bit.
  const auto word = [&](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 | std::uint32_t{header[at + 2]} << 8 |
           std::uint32_t{header[at + 3]};
  };
  return std::make_pair(word(16), word(20));
}

// Good for one Read: the flags and lists are not reset, so a second Read would refuse the bounds
// as a duplicate. It keeps a reference to the map and a view of the name, and both must outlive
// it.
class Reader {
 public:
  Reader(const TiledMap& map, std::string_view resourceName) : map_(map), resource_(resourceName) {
    // A single scale, pixels per tile, converts both axes to metres, which holds only for square
    // tiles.
    if (map.tileWidth != map.tileHeight) Fail("", "tiles must be square (one tile is one metre)");
    ppu_ = static_cast<float>(map.tileWidth);
  }

  GameMapLayout Read() {
    GameMapLayout layout;
    layout.source = std::string(resource_);
    layout.pixelsPerUnit = ppu_;
    layout.size = {map_.pixelWidth() / ppu_, map_.pixelHeight() / ppu_};
    ReadProperties(layout);
    // Image layers are stored in the order Flatten yields them. GameMap tells background from
    // foreground by that order, so it must be kept.
    for (const auto& placed : map_.Flatten()) {
      if (placed.layer->kind == TiledLayerKind::Image) ReadImageLayer(*placed.layer, placed.offsetX, placed.offsetY, layout);
      if (placed.layer->kind == TiledLayerKind::Object) {
        for (const TiledObject& object : placed.layer->objects) {
          ReadObject(*placed.layer, object, placed.offsetX, placed.offsetY, layout);
        }
      }
    }
    Check(layout);
    return layout;
  }

 private:
  // Since this does not return, code after a failed test can count on the condition that was
  // tested.
  [[noreturn]] void Fail(const std::string& where, std::string_view what) const {
    throw MapLoadError(where.empty() ? fmt::format("{}: {}", resource_, what)
                                     : fmt::format("{}: {}: {}", resource_, where, what));
  }
  static std::string ObjectName(const TiledLayer& layer, const TiledObject& object) {
    return object.name.empty() ? fmt::format("layer '{}', object {}", layer.name, object.id)
                               : fmt::format("layer '{}', object {} '{}'", layer.name, object.id, object.name);
  }

  // Tiled measures y downwards from the top, the world upwards from the bottom. With 32 pixels per
  // tile and a map 640 pixels high, (64, 160) becomes (2, 15).
  engine::Vec3 World(float x, float y) const { return {x / ppu_, (map_.pixelHeight() - y) / ppu_, 0}; }

  // Runs a group of property reads and reports a TiledError from them as a MapLoadError that names
  // the place. Absent properties do not end up here; the callers give them a default through
  // value_or.
  template <typename Read>
  auto Property(const std::string& where, Read read) const {
    try {
      return read();
    } catch (const engine::TiledError& error) {
      Fail(where, error.what());
    }
  }

  void ReadProperties(GameMapLayout& layout) {
    const TiledProperties& p = map_.properties;
    const std::string where = "map properties";
    Property(where, [&] {
      // MapType is the one property without a default. A missing and an empty one both arrive as
      // "" and get the same message; the names must match in case.
      std::string type = p.String("MapType").value_or("");
      if (type == "Default") layout.MapType = GameMapType::Default;
      else if (type == "BattleRoyale") layout.MapType = GameMapType::BattleRoyale;
      else if (type == "Tutorial") layout.MapType = GameMapType::Tutorial;
      else if (type.empty()) Fail(where, "MapType is missing");
      else Fail(where, fmt::format("MapType \"{}\" is not Default, BattleRoyale or Tutorial", type));

      std::string stem = std::filesystem::path(std::string(resource_)).stem().string();
      layout.mapName = p.String("mapName").value_or(stem);
      layout.gameLength = p.Int("gameLength").value_or(0);
      layout.showTimeLeft = p.Bool("showTimeLeft").value_or(false);
      layout.powerUpCrateSpawnAmount = p.Int("powerUpCrateSpawnAmount").value_or(0);
      layout.deadZone = p.Bool("deadZone").value_or(false);
      layout.deadZoneTickRateSeconds = p.Float("deadZoneTickRateSeconds").value_or(1.0f);
      layout.deadZoneDamageFromMaxHealth = p.Float("deadZoneDamageFromMaxHealth").value_or(0.0f);
      layout.spawnableWeapons = CommaList(p.String("spawnableWeapons").value_or(""));
      layout.spawnablePowerUps = CommaList(p.String("spawnablePowerUps").value_or(""));
      layout.deadZoneVFX = p.String("deadZoneVFX").value_or("");
      layout.deadZoneShrinkSteps = ShrinkSteps(p.String("deadZoneShrinkSteps").value_or(""));
      return 0;
    });
    if (layout.gameLength < 0) Fail(where, "gameLength must not be negative");
    if (layout.powerUpCrateSpawnAmount < 0) Fail(where, "powerUpCrateSpawnAmount must not be negative");
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(layout.deadZoneTickRateSeconds > 0)) Fail(where, "deadZoneTickRateSeconds must be above 0");
  }

  // The steps are JSON text inside a string property. Blank text and "[]" both give no steps,
  // which passes here; Check refuses it for battle-royale maps.
  std::vector<DeadZoneShrinkStep> ShrinkSteps(const std::string& text) const {
    std::vector<DeadZoneShrinkStep> steps;
    if (Trim(text).empty()) return steps;
    const std::string where = "map property deadZoneShrinkSteps";
    // With exceptions turned off, bad JSON comes back as a discarded value. A thrown JSON error
    // would slip past Property, which catches TiledError alone.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) Fail(where, "must be a JSON array of steps");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& entry = list[i];
      auto number = [&](const char* key) {
        // The key must be known to exist before it is indexed: on a const JSON object, looking up
        // an absent key is undefined.
        if (!entry.is_object() || !entry.contains(key) || !entry[key].is_number()) {
          Fail(where, fmt::format("step {} needs a number \"{}\"", i, key));
        }
        float value = entry[key].get<float>();
        if (value < 0) Fail(where, fmt::format("step {}: \"{}\" must not be negative", i, key));
        return value;
      };
      steps.push_back({number("pauseBeforeStart"), number("deadZoneShrinkingSpeedPerSecond"), number("deadZoneRadius")});
    }
    return steps;
  }

  void ReadImageLayer(const TiledLayer& layer, float offsetX, float offsetY, GameMapLayout& layout) {
    const std::string where = fmt::format("layer '{}'", layer.name);
    if (layer.image.empty()) Fail(where, "image layer without an image");
    MapImageLayer image;
    image.name = layer.name;
    std::filesystem::path folder = std::filesystem::path(std::string(resource_)).parent_path();
    const std::filesystem::path given(layer.image);
    // The path is taken from the map's own folder and then simplified: for "maps/Meadow.json",
    // "../art/sky.png" becomes "art/sky.png", while "../../sky.png" keeps a leading ".." and is
    // refused. A rooted path would replace the folder when joined, so it is tested on the name as
    // given.
    const std::filesystem::path resolved = (folder / given).lexically_normal();
    // Images are resources: a map never reaches past the assets folder.
    if (given.has_root_path() || resolved.empty() || *resolved.begin() == "..") {
      Fail(where, fmt::format("image \"{}\" lies outside the assets folder", layer.image));
    }
    image.image = resolved.generic_string();
    if (!engine::Resources::Exists(image.image)) Fail(where, fmt::format("image \"{}\" not found", image.image));
    // Reading just the header lets an oversized picture be refused before anything decodes it.
    const auto pixels = PngSize(engine::Resources::PathOf(image.image));
    if (!pixels) Fail(where, fmt::format("image \"{}\" is not a PNG file", image.image));
    // The product is taken in 64 bits, because in 32 bits 65536 x 65536 would wrap to 0.
    if (pixels->first == 0 || pixels->second == 0 || pixels->first > kMaxImageSide || pixels->second > kMaxImageSide ||
        std::uint64_t{pixels->first} * pixels->second > kMaxImagePixels) {
      Fail(where, fmt::format("image \"{}\" is {} x {} pixels; at most {} on a side and {} in all", image.image,
                              pixels->first, pixels->second, kMaxImageSide, kMaxImagePixels));
    }
    engine::Vec3 corner = World(offsetX, offsetY);
    image.topLeft = {corner.x, corner.y};
    image.pixelsPerUnit = ppu_;
    image.opacity = layer.opacity;
    image.visible = layer.visible;
    Property(where, [&] {
      // An explicit property beats the layer's class: a "Terrain" layer with destructible set to
      // false is drawn only, and a layer of another class can become terrain.
      image.destructible = layer.properties.Bool("destructible").value_or(layer.className == "Terrain");
      image.diggable = layer.properties.Bool("diggable").value_or(true);
      image.parallax = layer.properties.Float("parallax").value_or(1.0f);
      return 0;
    });
    layout.imageLayers.push_back(std::move(image));
  }

  // Tiled places a rectangle by its top-left corner, the layout by its centre. On that
  // 640-pixel-high map, a 64 x 32 rectangle at (0, 608) has its centre at (32, 624), which is (1,
  // 0.5) in metres.
  engine::Vec3 Position(const TiledObject& object) const {
    if (object.point) return World(object.x, object.y);
    return World(object.x + object.width / 2, object.y + object.height / 2);
  }

  void ReadObject(const TiledLayer& layer, const TiledObject& object, float offsetX, float offsetY,
                  GameMapLayout& layout) {
    const std::string where = ObjectName(layer, object);
    // A copy takes the layer's offset, so Position works in pixels of the whole map and the parsed
    // map stays as it was.
    TiledObject placed = object;
    placed.x += offsetX;
    placed.y += offsetY;
    const engine::Vec3 position = Position(placed);
    const engine::Vec2 size{object.width / ppu_, object.height / ppu_};
    const std::string& kind = object.type;
    auto onlyHere = [&] { return Property(where, [&] { return object.properties.String("onlySpawnThisHere").value_or(""); }); };
    if (kind == "PlayerSpawn") {
      layout.playerSpawnPoints.push_back(position);
    } else if (kind == "WeaponSpawn") {
      layout.weaponSpawnPoints.push_back({position, onlyHere()});
    } else if (kind == "PowerUpSpawn") {
      layout.powerUpSpawnPoints.push_back({position, onlyHere()});
    } else if (kind == "CrateSpawn") {
      layout.powerUpCrateSpawnPoints.push_back({position});
    } else if (kind == "TutorialEnemySpawn") {
      layout.tutorialEnemySpawnPoints.push_back(position);
    } else if (kind == "Portal") {
      if (object.name.empty()) Fail(where, "a portal needs a name, so other portals can name it as their exit");
      // Tested before the id is made. The id comes from the number of portals read so far, so
      // clients that read the same map agree on it, and reordering portals in the file changes it.
      if (static_cast<int>(layout.portals.size()) >= net::SceneViewIds::MaxPortals) {
        Fail(where, fmt::format("a map has at most {} portals", net::SceneViewIds::MaxPortals));
      }
      PortalLayout portal;
      portal.name = object.name;
      portal.viewId = net::SceneViewIds::Portal(static_cast<int>(layout.portals.size()));
      portal.position = position;
      portal.size = size;
      Property(where, [&] {
        portal.exits = CommaList(object.properties.String("exits").value_or(""));
        portal.exitPoint = {object.properties.Float("exitPointX").value_or(0.0f),
                            object.properties.Float("exitPointY").value_or(0.0f), 0};
        return 0;
      });
      // A repeated name overwrites the earlier place, so the duplicate error in Check points at
      // the last portal with that name.
      portalObjects_[portal.name] = where;
      layout.portals.push_back(std::move(portal));
    } else if (kind == "Bounds") {
      if (object.point || !(object.width > 0) || !(object.height > 0)) Fail(where, "bounds must be a rectangle");
      if (haveBounds_) Fail(where, "a map has one bounds rectangle");
      haveBounds_ = true;
      layout.boundOffset = {position.x, position.y};
      // Half sizes: a rectangle of 40 x 20 metres gives {20, 10}, which InBounds and the camera
      // limits measure from its centre.
      layout.bounds = {size.x / 2, size.y / 2};
    } else if (kind == "AcidCircle") {
      if (!(object.width > 0)) Fail(where, "the acid circle needs a width (the safe circle's side)");
      haveAcid_ = true;
      // The width alone sets the side; the object's height is not used.
      layout.acidCircleLayout = {position, size.x};
    } else if (kind == "TutorialWall" || kind == "TutorialMarker" || kind == "TutorialArrow") {
      // Dropping the 8 letters of "Tutorial" leaves "Wall", "Marker" or "Arrow", and GameMap
      // compares against "Wall". Tiled turns clockwise and the layout counter-clockwise, hence the
      // minus sign.
      layout.tutorialMarkers.push_back({kind.substr(8), object.name, position, size, -object.rotation});
    } else {
      Fail(where, kind.empty() ? std::string("object without a class") : fmt::format("unknown object class \"{}\"", kind));
    }
    // The bounds rectangle may come after other objects in the file, so places are collected here
    // and tested in Check.
    objectPlaces_.push_back({where, {position.x, position.y}});
  }

  void Check(const GameMapLayout& layout) {
    if (static_cast<int>(layout.playerSpawnPoints.size()) != GameMapLoader::PlayerSpawnCount) {
      Fail("", fmt::format("has {} player spawn points, needs {}", layout.playerSpawnPoints.size(),
                           GameMapLoader::PlayerSpawnCount));
    }
    // Has to come before the loop below: without a rectangle the bounds are zero, and nearly any
    // object would be blamed for lying outside.
    if (!haveBounds_) Fail("", "has no \"Bounds\" rectangle");
    // The point tested is the object's centre, so a wall or portal may reach over the edge.
    for (const auto& [where, point] : objectPlaces_) {
      if (!layout.InBounds(point)) Fail(where, "lies outside the map's bounds");
    }
    // The match puts its crates on the first so many of the shuffled crate points, so there must
    // be at least that many.
    if (layout.powerUpCrateSpawnAmount > static_cast<int>(layout.powerUpCrateSpawnPoints.size())) {
      Fail("map properties", fmt::format("powerUpCrateSpawnAmount {} exceeds the {} crate spawn points",
                                         layout.powerUpCrateSpawnAmount, layout.powerUpCrateSpawnPoints.size()));
    }
    if (layout.MapType == GameMapType::BattleRoyale && !haveAcid_) Fail("", "a battle-royale map needs an \"AcidCircle\"");
    if (layout.MapType == GameMapType::BattleRoyale && layout.deadZoneShrinkSteps.empty()) {
      Fail("map property deadZoneShrinkSteps", "a battle-royale map needs at least one shrink step");
    }
    // The set is filled completely before exits are looked up, so a portal may name one that comes
    // later in the file.
    std::set<std::string> names;
    for (const PortalLayout& portal : layout.portals) {
      if (!names.insert(portal.name).second) Fail(portalObjects_[portal.name], "two portals share this name");
    }
    for (const PortalLayout& portal : layout.portals) {
      for (const std::string& exit : portal.exits) {
        if (!names.count(exit)) Fail(portalObjects_[portal.name], fmt::format("exit \"{}\" is no portal of this map", exit));
        if (exit == portal.name) Fail(portalObjects_[portal.name], "a portal cannot be its own exit");
      }
    }
    bool anyTerrain = false;
    // Hidden terrain and bedrock count too, since GameMap builds both.
    for (const MapImageLayer& image : layout.imageLayers) anyTerrain = anyTerrain || image.destructible;
    if (!anyTerrain) Fail("", "has no terrain image layer");
  }

  const TiledMap& map_;
  std::string_view resource_;
  float ppu_ = 32;
  bool haveBounds_ = false;
  bool haveAcid_ = false;
  // Place descriptions by portal name. Check looks them up with operator[], which is why it is not
  // const.
  std::map<std::string, std::string> portalObjects_;
  std::vector<std::pair<std::string, engine::Vec2>> objectPlaces_;
};

}  // namespace

GameMapLayout GameMapLoader::Parse(std::string_view text, std::string_view resourceName) {
  // Declared outside the try block because the Reader refers to it afterwards. The parser's
  // message is passed on unchanged; the parser was given the resource name itself.
  TiledMap map;
  try {
    map = TiledMap::Parse(text, std::string(resourceName));
  } catch (const engine::TiledError& error) {
    throw MapLoadError(error.what());
  }
  return Reader(map, resourceName).Read();
}

GameMapLayout GameMapLoader::Load(std::string_view resourceName) {
  auto text = engine::Resources::LoadText(resourceName);
  // A missing resource raises the same error type as a faulty map, so a caller can handle both in
  // one place.
  if (!text) throw MapLoadError(fmt::format("{}: not found", resourceName));
  return Parse(*text, resourceName);
}

}  // namespace bb
