/*
 * Looks up each terrain texture and background layer by name in the sprite manifest and loads its
 * picture into one MapArt. Edge strips also get the row where the ground's surface starts. Any
 * failure throws, so a caller never receives a partly filled set.
 */
#include "Art.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace mapgen {
namespace {

// Returns a reference into the manifest, which must outlive it. Throwing here spares the callers a
// check for a missing sheet.
const nlohmann::json& Sheet(const nlohmann::json& manifest, const std::string& name) {
  for (const auto& sheet : manifest.at("sheets")) {
    if (sheet.at("name") == name) return sheet;
  }
  throw std::runtime_error("the sprite manifest has no sheet " + name);
}

Image Picture(const std::string& assets, const nlohmann::json& manifest, const std::string& name) {
  return LoadPng(assets + "/" + Sheet(manifest, name).at("file").get<std::string>());
}

EdgeStrip Edge(const std::string& assets, const nlohmann::json& manifest, const std::string& name) {
  EdgeStrip strip;
  strip.image = Picture(assets, manifest, name);
  // The cast drops the fraction, so a surface at 12.8 becomes row 12.
  strip.surface = static_cast<int>(Sheet(manifest, name).at("points").at("surface").at("y").get<float>());
  // The surface must be a real row of the picture: a strip 32 high accepts 0 to 31.
  if (strip.surface < 0 || strip.surface >= strip.image.height) throw std::runtime_error(name + ": surface off the strip");
  return strip;
}

}  // namespace

MapArt LoadArt(const std::string& assets) {
  std::ifstream in(assets + "/data/SpriteSheets.json");
  if (!in) throw std::runtime_error("cannot read " + assets + "/data/SpriteSheets.json");
  const nlohmann::json manifest = nlohmann::json::parse(in);
  MapArt art;
  art.earth = Picture(assets, manifest, "EarthFill");
  art.rock = Picture(assets, manifest, "RockFill");
  art.sand = Picture(assets, manifest, "SandFill");
  art.tunnel = Picture(assets, manifest, "TunnelWall");
  art.grass = Edge(assets, manifest, "GrassEdge");
  art.crust = Edge(assets, manifest, "CrustEdge");
  art.sky = Picture(assets, manifest, "BgSky");
  art.mountains = Picture(assets, manifest, "BgMountains");
  art.hills = Picture(assets, manifest, "BgHills");
  return art;
}

}  // namespace mapgen
