/*
 * Collects a map as ordered JSON in memory and writes it out in one go with Save. Layers and
 * objects are appended in call order and numbered by two counters that run through the whole map.
 * Point and Rect add to the last layer, so ObjectLayer has to be called before them, with no
 * ImageLayer in between.
 */
#include "Tmj.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace mapgen {

namespace {
// Tiled writes whole pixels as integers; keep the files tidy the same way.
nlohmann::ordered_json Number(float value) {
  // Rounds to hundredths first, so 12.004 becomes the integer 12 and 12.346 stays a float near
  // 12.35. A negative zero also comes out as plain 0.
  float rounded = std::round(value * 100) / 100;
  if (rounded == std::floor(rounded)) return static_cast<int>(rounded);
  return rounded;
}

std::string TypeOf(const nlohmann::ordered_json& value) {
  // is_number is true for integers too, so the integer test has to come before it. Whatever is
  // neither boolean nor number is labelled a string.
  if (value.is_boolean()) return "bool";
  if (value.is_number_integer()) return "int";
  if (value.is_number()) return "float";
  return "string";
}
}  // namespace

Tmj::Tmj(int widthMetres, int heightMetres, int pixelsPerUnit)
    : width_(widthMetres), height_(heightMetres), ppu_(pixelsPerUnit) {}

nlohmann::ordered_json Tmj::Properties(const std::vector<Property>& properties) const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // A braced list of pairs that each start with a string becomes a JSON object, here one per
  // property.
  for (const Property& p : properties) list.push_back({{"name", p.name}, {"type", TypeOf(p.value)}, {"value", p.value}});
  return list;
}

void Tmj::MapProperty(const std::string& name, nlohmann::ordered_json value) {
  properties_.push_back({{"name", name}, {"type", TypeOf(value)}, {"value", value}});
}

void Tmj::ImageLayer(const std::string& name, const std::string& className, const std::string& image,
                     std::vector<Property> properties) {
  nlohmann::ordered_json layer = {{"class", className}, {"id", nextLayer_++}, {"image", image}, {"name", name},
                                  {"offsetx", 0},       {"offsety", 0},      {"opacity", 1},    {"type", "imagelayer"},
                                  {"visible", true},    {"x", 0},            {"y", 0}};
  // The key is left out altogether when there are no properties.
  if (!properties.empty()) layer["properties"] = Properties(properties);
  layers_.push_back(std::move(layer));
}

void Tmj::ObjectLayer(const std::string& name) {
  layers_.push_back({{"draworder", "topdown"}, {"id", nextLayer_++}, {"name", name}, {"objects", nlohmann::ordered_json::array()},
                     {"opacity", 1}, {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}});
}

void Tmj::Point(const std::string& type, const std::string& name, float x, float y, std::vector<Property> properties) {
  nlohmann::ordered_json object = {{"height", 0}, {"id", nextObject_++}, {"name", name}, {"point", true},
                                   {"rotation", 0}, {"type", type}, {"visible", true}, {"width", 0},
                                   {"x", Number(Px(x))}, {"y", Number(PyDown(y))}};
  if (!properties.empty()) object["properties"] = Properties(properties);
  layers_.back()["objects"].push_back(std::move(object));
}

void Tmj::Rect(const std::string& type, const std::string& name, float cx, float cy, float width, float height,
               std::vector<Property> properties, float rotation) {
  // Tiled places a rectangle by its top left corner and turns it clockwise, hence the half sizes
  // and the negated angle. Unrotated, a 2 by 1 rectangle centred on (4, 3) in a map 6 high at 8
  // pixels per unit gets x = 24 and y = (6 - 3.5) * 8 = 20.
  nlohmann::ordered_json object = {{"height", Number(Px(height))}, {"id", nextObject_++}, {"name", name},
                                   {"rotation", Number(-rotation)}, {"type", type}, {"visible", true},
                                   {"width", Number(Px(width))}, {"x", Number(Px(cx - width / 2))},
                                   {"y", Number(PyDown(cy + height / 2))}};
  if (!properties.empty()) object["properties"] = Properties(properties);
  layers_.back()["objects"].push_back(std::move(object));
}

void Tmj::Save(const std::string& file) const {
  // The counters already hold the next free ids, so they are written as they are.
  nlohmann::ordered_json map = {{"compressionlevel", -1}, {"height", height_},       {"infinite", false},
                                {"layers", layers_},      {"nextlayerid", nextLayer_}, {"nextobjectid", nextObject_},
                                {"orientation", "orthogonal"}, {"properties", properties_}, {"renderorder", "right-down"},
                                {"tiledversion", "1.8.2"}, {"tileheight", ppu_},    {"tilesets", nlohmann::ordered_json::array()},
                                {"tilewidth", ppu_},       {"type", "map"},          {"version", "1.8"},
                                {"width", width_}};
  // Binary mode keeps line ends as '\n' on Windows too. The folder must exist, or opening fails
  // and Save throws.
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file);
  out << map.dump(1) << '\n';
}

}  // namespace mapgen
