#pragma once
// A reader for maps saved by the Tiled editor in its JSON format (.tmj): map properties, image layers,
// object layers and group layers (tile layers are read as layers without content). Objects carry their
// class under "type" (Tiled 1.8, 1.10 and later) or "class" (Tiled 1.9); both are read. Coordinates stay
// as Tiled writes them: pixels, y pointing down. A malformed file raises TiledError naming the file, the
// layer and the object at fault.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TiledError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TiledProperty {
  std::string name;
  std::string type;  // "string", "int", "float", "bool", "color", "file", "object" or "class"
  nlohmann::json value;
};

class TiledProperties {
 public:
  std::vector<TiledProperty> items;

  const TiledProperty* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Typed reads: absent gives nullopt; present with the wrong kind of value raises TiledError.
  std::optional<std::string> String(std::string_view name) const;
  std::optional<int> Int(std::string_view name) const;
  std::optional<float> Float(std::string_view name) const;
  std::optional<bool> Bool(std::string_view name) const;
};

struct TiledPoint {
  float x = 0, y = 0;
};

struct TiledObject {
  int id = 0;
  std::string name;
  std::string type;  // the object's class, from "type" or "class"
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;
  bool point = false;
  bool ellipse = false;
  bool visible = true;
  std::vector<TiledPoint> polygon;  // relative to (x, y)
  std::vector<TiledPoint> polyline;
  TiledProperties properties;
};

enum class TiledLayerKind { Tile, Object, Image, Group };

struct TiledLayer {
  int id = 0;
  std::string name;
  std::string className;
  TiledLayerKind kind = TiledLayerKind::Tile;
  bool visible = true;
  float opacity = 1;
  float offsetX = 0, offsetY = 0;
  std::string image;  // image layers: the file, relative to the map file
  bool repeatX = false, repeatY = false;
  std::vector<TiledObject> objects;  // object layers
  std::vector<TiledLayer> layers;    // group layers
  TiledProperties properties;
};

// A layer with the offsets of the groups it sits in added to its own.
struct TiledPlacedLayer {
  const TiledLayer* layer = nullptr;
  float offsetX = 0, offsetY = 0;
};

class TiledMap {
 public:
  // Larger maps or tiles are refused as malformed.
  static constexpr int MaxSidePixels = 16384;
  static constexpr int MaxTilePixels = 1024;

  int width = 0, height = 0;  // in tiles
  int tileWidth = 0, tileHeight = 0;
  std::string orientation;
  std::string className;
  TiledProperties properties;
  std::vector<TiledLayer> layers;
  std::string source;  // the file name used in error messages

  int pixelWidth() const { return width * tileWidth; }
  int pixelHeight() const { return height * tileHeight; }

  // Every layer in drawing order (bottom first), groups opened, with their summed offsets.
  std::vector<TiledPlacedLayer> Flatten() const;
  // The first layer of that name anywhere in the tree, or nullptr.
  const TiledLayer* FindLayer(std::string_view name) const;

  // `source` names the text in error messages.
  static TiledMap Parse(std::string_view text, std::string source);
  static TiledMap Load(const std::filesystem::path& file);
};

}  // namespace engine
