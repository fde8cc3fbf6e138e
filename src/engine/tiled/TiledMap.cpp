/*
 * Turns the JSON text of a Tiled map into plain structs and answers lookups on them. Load reads a
 * file and hands its text to Parse, which checks the map's dimensions before it descends through
 * layers, objects and properties. A Context travels down with the readers so that a failure can
 * say where it happened; the first failure throws TiledError and no partial map comes back.
 * Property values stay as JSON until a typed getter asks for them, so a wrongly typed one is
 * reported only then.
 */
#include "engine/tiled/TiledMap.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// Where in the file a read happens, for error messages: "maps/A.tmj: layer 'Spawns', object 12".
struct Context {
  // Held by reference, so the string must outlive the context and each context derived from it;
  // Parse binds it to the map's own source.
  const std::string& source;
  std::string where;
  // Being noreturn, this lets readers use a value straight after checking it, with no else branch.
  [[noreturn]] void Fail(std::string_view what) const {
    throw TiledError(where.empty() ? fmt::format("{}: {}", source, what)
                                   : fmt::format("{}: {}: {}", source, where, what));
  }
};

// Null means the key is absent. A key present with a JSON null still gives a pointer, so the typed
// readers below reject it and don't use their fallback.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

float Number(const json& object, const char* key, const Context& context, float fallback = 0) {
  const json* value = Member(object, key);
  if (!value) return fallback;
  // Accepts whole numbers as well as fractions, unlike Integer below.
  if (!value->is_number()) context.Fail(fmt::format("\"{}\" must be a number", key));
  return value->get<float>();
}

int Integer(const json& object, const char* key, const Context& context, int fallback = 0) {
  const json* value = Member(object, key);
  if (!value) return fallback;
  // Goes by how the number is written: 3 passes, while 3.0 is parsed as a floating-point value and
  // fails.
  if (!value->is_number_integer()) context.Fail(fmt::format("\"{}\" must be an integer", key));
  return value->get<int>();
}

bool Flag(const json& object, const char* key, const Context& context, bool fallback = false) {
  const json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) context.Fail(fmt::format("\"{}\" must be true or false", key));
  return value->get<bool>();
}

std::string Text(const json& object, const char* key, const Context& context) {
  const json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_string()) context.Fail(fmt::format("\"{}\" must be a string", key));
  return value->get<std::string>();
}

TiledProperties ReadProperties(const json& owner, const Context& context) {
  TiledProperties properties;
  const json* list = Member(owner, "properties");
  if (!list) return properties;
  if (!list->is_array()) context.Fail("\"properties\" must be an array");
  for (const json& entry : *list) {
    if (!entry.is_object()) context.Fail("a property must be an object");
    TiledProperty property;
    property.name = Text(entry, "name", context);
    // Catches both a missing name and an empty one, since Text returns an empty string for a
    // missing key.
    if (property.name.empty()) context.Fail("a property has no name");
    property.type = Text(entry, "type", context);
    if (property.type.empty()) property.type = "string";
    const json* value = Member(entry, "value");
    if (!value) context.Fail(fmt::format("property '{}' has no value", property.name));
    // The raw JSON is copied without comparing it to the declared type; the getters of
    // TiledProperties check the value itself.
    property.value = *value;
    properties.items.push_back(std::move(property));
  }
  return properties;
}

std::vector<TiledPoint> ReadPoints(const json& list, const char* key, const Context& context) {
  if (!list.is_array()) context.Fail(fmt::format("\"{}\" must be an array of points", key));
  std::vector<TiledPoint> points;
  for (const json& p : list) {
    if (!p.is_object()) context.Fail(fmt::format("\"{}\" must be an array of points", key));
    points.push_back({Number(p, "x", context), Number(p, "y", context)});
  }
  return points;
}

TiledObject ReadObject(const json& value, const Context& layerContext) {
  if (!value.is_object()) layerContext.Fail("an object must be a JSON object");
  TiledObject object;
  // The id is read first, under the layer's context, because the object's own context is built
  // from it. A missing id becomes 0.
  object.id = Integer(value, "id", layerContext);
  Context context{layerContext.source, fmt::format("{}, object {}", layerContext.where, object.id)};
  object.name = Text(value, "name", context);
  // From here on errors name the object too, as in "layer 'Spawns', object 12 'Door'".
  if (!object.name.empty()) context.where += fmt::format(" '{}'", object.name);
  object.type = Text(value, "type", context);
  // The class may stand under either key; "type" wins when it isn't empty.
  if (object.type.empty()) object.type = Text(value, "class", context);
  object.x = Number(value, "x", context);
  object.y = Number(value, "y", context);
  object.width = Number(value, "width", context);
  object.height = Number(value, "height", context);
  object.rotation = Number(value, "rotation", context);
  object.point = Flag(value, "point", context);
  object.ellipse = Flag(value, "ellipse", context);
  object.visible = Flag(value, "visible", context, true);
  if (const json* polygon = Member(value, "polygon")) object.polygon = ReadPoints(*polygon, "polygon", context);
  if (const json* polyline = Member(value, "polyline")) object.polyline = ReadPoints(*polyline, "polyline", context);
  object.properties = ReadProperties(value, context);
  return object;
}

TiledLayer ReadLayer(const json& value, const Context& parent) {
  if (!value.is_object()) parent.Fail("a layer must be a JSON object");
  TiledLayer layer;
  layer.name = Text(value, "name", parent);
  // Replaces the parent's location and doesn't extend it, so an error inside nested groups names
  // the innermost layer only.
  Context context{parent.source, fmt::format("layer '{}'", layer.name)};
  layer.id = Integer(value, "id", context);
  layer.className = Text(value, "class", context);
  layer.visible = Flag(value, "visible", context, true);
  layer.opacity = Number(value, "opacity", context, 1);
  layer.offsetX = Number(value, "offsetx", context);
  layer.offsetY = Number(value, "offsety", context);
  layer.properties = ReadProperties(value, context);
  // The type decides which further keys are read. A missing type arrives here as an empty string
  // and ends in the unknown-type failure.
  std::string type = Text(value, "type", context);
  if (type == "imagelayer") {
    layer.kind = TiledLayerKind::Image;
    layer.image = Text(value, "image", context);
    layer.repeatX = Flag(value, "repeatx", context);
    layer.repeatY = Flag(value, "repeaty", context);
  } else if (type == "objectgroup") {
    layer.kind = TiledLayerKind::Object;
    const json* objects = Member(value, "objects");
    // A missing list simply leaves the layer empty; a list of the wrong kind is an error. Groups
    // treat their "layers" the same way.
    if (objects) {
      if (!objects->is_array()) context.Fail("\"objects\" must be an array");
      for (const json& object : *objects) layer.objects.push_back(ReadObject(object, context));
    }
  } else if (type == "group") {
    layer.kind = TiledLayerKind::Group;
    const json* children = Member(value, "layers");
    if (children) {
      if (!children->is_array()) context.Fail("\"layers\" must be an array");
      for (const json& child : *children) layer.layers.push_back(ReadLayer(child, context));
    }
  } else if (type == "tilelayer") {
    // Only the common fields above are kept for a tile layer; its tile data is not read.
    layer.kind = TiledLayerKind::Tile;
  } else {
    context.Fail(fmt::format("unknown layer type \"{}\"", type));
  }
  return layer;
}

// Walks depth first in file order, adding up offsets on the way down: a layer at 5 inside a group
// at 10 is placed at 15. Groups themselves are not emitted. The entries point into the given
// layers, so they hold only while those vectors stay alive and unchanged.
void FlattenInto(const std::vector<TiledLayer>& layers, float offsetX, float offsetY,
                 std::vector<TiledPlacedLayer>& out) {
  for (const TiledLayer& layer : layers) {
    float x = offsetX + layer.offsetX, y = offsetY + layer.offsetY;
    if (layer.kind == TiledLayerKind::Group) {
      FlattenInto(layer.layers, x, y, out);
    } else {
      out.push_back({&layer, x, y});
    }
  }
}

// Depth first, so the first match in file order wins and a group is tested before its children.
// Unlike flattening, this can return a group.
const TiledLayer* FindIn(const std::vector<TiledLayer>& layers, std::string_view name) {
  for (const TiledLayer& layer : layers) {
    if (layer.name == name) return &layer;
    if (const TiledLayer* found = FindIn(layer.layers, name)) return found;
  }
  return nullptr;
}

}  // namespace

// With duplicate names the first one wins. The pointer refers into items and is invalidated when
// that vector changes.
const TiledProperty* TiledProperties::Find(std::string_view name) const {
  for (const TiledProperty& property : items) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// Absence and a wrong type are kept apart here and in the getters below: a missing property gives
// nullopt, so callers can supply a default, while a mistyped one throws. The message names only
// the property, as no Context is kept after parsing.
std::optional<std::string> TiledProperties::String(std::string_view name) const {
  const TiledProperty* property = Find(name);
  if (!property) return std::nullopt;
  if (!property->value.is_string()) throw TiledError(fmt::format("property '{}' must be a string", name));
  return property->value.get<std::string>();
}

std::optional<int> TiledProperties::Int(std::string_view name) const {
  const TiledProperty* property = Find(name);
  if (!property) return std::nullopt;
  if (!property->value.is_number_integer()) throw TiledError(fmt::format("property '{}' must be an integer", name));
  return property->value.get<int>();
}

std::optional<float> TiledProperties::Float(std::string_view name) const {
  const TiledProperty* property = Find(name);
  if (!property) return std::nullopt;
  // A whole number such as 2 is accepted here, whereas Int refuses 2.0.
  if (!property->value.is_number()) throw TiledError(fmt::format("property '{}' must be a number", name));
  return property->value.get<float>();
}

std::optional<bool> TiledProperties::Bool(std::string_view name) const {
  const TiledProperty* property = Find(name);
  if (!property) return std::nullopt;
  if (!property->value.is_boolean()) throw TiledError(fmt::format("property '{}' must be true or false", name));
  return property->value.get<bool>();
}

std::vector<TiledPlacedLayer> TiledMap::Flatten() const {
  std::vector<TiledPlacedLayer> out;
  FlattenInto(layers, 0, 0, out);
  return out;
}

const TiledLayer* TiledMap::FindLayer(std::string_view name) const { return FindIn(layers, name); }

TiledMap TiledMap::Parse(std::string_view text, std::string source) {
  TiledMap map;
  // Must come before the context is made, which refers to this string.
  map.source = std::move(source);
  Context context{map.source, {}};
  // The last argument turns off the parser's exceptions; bad text yields a discarded value, which
  // is then reported as a TiledError with the source name.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) context.Fail("not valid JSON");
  if (!root.is_object()) context.Fail("a map must be a JSON object");
  map.width = Integer(root, "width", context);
  map.height = Integer(root, "height", context);
  map.tileWidth = Integer(root, "tilewidth", context);
  map.tileHeight = Integer(root, "tileheight", context);
  // Missing keys were read as 0, so this rejects them along with zero and negative sizes.
  if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0) {
    context.Fail("the map needs a positive width, height, tilewidth and tileheight");
  }
  // Sizes are multiplied into pixels everywhere; past these they stop fitting the numbers (and the memory).
  const auto pixelsWide = static_cast<long long>(map.width) * map.tileWidth;
  // Widened before multiplying: 65536 tiles of 65536 pixels make 4294967296, which a 32-bit int
  // can't hold, so the limit check below would see a wrong number.
  const auto pixelsHigh = static_cast<long long>(map.height) * map.tileHeight;
  if (map.tileWidth > TiledMap::MaxTilePixels || map.tileHeight > TiledMap::MaxTilePixels) {
    context.Fail(fmt::format("tiles of {} x {} pixels; at most {} on a side", map.tileWidth, map.tileHeight,
                             TiledMap::MaxTilePixels));
  }
  if (pixelsWide > TiledMap::MaxSidePixels || pixelsHigh > TiledMap::MaxSidePixels) {
    context.Fail(fmt::format("the map is {} x {} pixels; at most {} on a side", pixelsWide, pixelsHigh,
                             TiledMap::MaxSidePixels));
  }
  map.orientation = Text(root, "orientation", context);
  map.className = Text(root, "class", context);
  map.properties = ReadProperties(root, context);
  const json* layers = Member(root, "layers");
  // Required at the top level, unlike in a group, where the list may be missing.
  if (!layers || !layers->is_array()) context.Fail("\"layers\" must be an array");
  for (const json& layer : *layers) map.layers.push_back(ReadLayer(layer, context));
  return map;
}

TiledMap TiledMap::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TiledError(fmt::format("{}: cannot be read", file.string()));
  std::stringstream text;
  // An empty file leaves the text empty, and Parse then reports it as invalid JSON.
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

}  // namespace engine
