#pragma once
// Pixel work for the map generator: RGBA images, integer-hash noise, the lobby icon, PNG input and output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
  Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Solid or empty at a world point (metres, y up, origin at the map's bottom-left corner).
using Shape = std::function<bool(float x, float y)>;

// [0, 1) from integer coordinates; the same on every machine.
float Hash01(int x, int y, std::uint32_t seed);
// Smooth noise in [0, 1) with lattice spacing 1 in the given coordinates.
float ValueNoise(float x, float y, std::uint32_t seed);

// A small picture of the map for the lobby: the terrain over its background, scaled to fit.
Image PaintIcon(const Image& background, const Image& terrain, int width, int height);

// Any picture SDL_image reads, as RGBA; throws when it cannot.
Image LoadPng(const std::string& file);
void SavePng(const Image& image, const std::string& file);

}  // namespace mapgen
