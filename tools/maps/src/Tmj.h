#pragma once
// Writes a map in the Tiled editor's JSON format (.tmj, as Tiled 1.8 saves it): one tile is one metre,
// objects are placed in world metres (y up) and written in Tiled's pixels (y down).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mapgen {

struct Property {
  std::string name;
  nlohmann::ordered_json value;
};

class Tmj {
 public:
  Tmj(int widthMetres, int heightMetres, int pixelsPerUnit);

  void MapProperty(const std::string& name, nlohmann::ordered_json value);
  void ImageLayer(const std::string& name, const std::string& className, const std::string& image,
                  std::vector<Property> properties = {});
  // Starts an object layer; the objects that follow go into it.
  void ObjectLayer(const std::string& name);
  void Point(const std::string& type, const std::string& name, float x, float y, std::vector<Property> properties = {});
  // A rectangle by its centre and size, in metres; rotation in degrees counter-clockwise.
  void Rect(const std::string& type, const std::string& name, float cx, float cy, float width, float height,
            std::vector<Property> properties = {}, float rotation = 0);
  void Save(const std::string& file) const;

 private:
  nlohmann::ordered_json Properties(const std::vector<Property>& properties) const;
  float Px(float metres) const { return metres * ppu_; }
  float PyDown(float metres) const { return (height_ - metres) * ppu_; }

  int width_, height_, ppu_;
  int nextLayer_ = 1, nextObject_ = 1;
  nlohmann::ordered_json properties_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json layers_ = nlohmann::ordered_json::array();
};

}  // namespace mapgen
