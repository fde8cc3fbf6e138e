/*
 * Supplies the pixel work under the map painting: repeatable noise, the scaled-down icon, and the
 * passage between picture files and Image. SDL surfaces live only inside the load and save
 * functions; everything else works on plain RGBA pixels. Failures to read or write are thrown as
 * runtime_error.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mapgen {

float Hash01(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so overflow and negative coordinates give the same
  // result everywhere.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly. Dividing by 2^24 then stays below 1, where a full
  // 32-bit value could round up to it.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor and not a plain cast, so -0.5 falls in cell -1 with fraction 0.5.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // Flattens the slope at both ends of a cell, so no creases show along the lattice: 0.25 becomes
  // about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Image PaintIcon(const Image& background, const Image& terrain, int width, int height) {
  Image icon(width, height);
  // The larger ratio fits the whole map in: 3840 x 1792 into 256 x 128 gives max(15, 14) = 15,
  // leaving bands of about 4 pixels above and below.
  float scale = std::max(static_cast<float>(terrain.width) / width, static_cast<float>(terrain.height) / height);
  float offsetX = (width - terrain.width / scale) / 2, offsetY = (height - terrain.height / scale) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>((x - offsetX) * scale), sy = static_cast<int>((y - offsetY) * scale);
      if (sx < 0 || sy < 0 || sx >= terrain.width || sy >= terrain.height) {
        icon.At(x, y) = {40, 44, 60, 255};
        continue;
      }
      const Rgba& t = terrain.At(sx, sy);
      // Background is read at terrain coordinates, so it must be at least as large.
      icon.At(x, y) = t.a >= 128 ? t : background.At(sx, sy);
    }
  }
  return icon;
}

Image LoadPng(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw std::runtime_error("cannot read " + file + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below, so a failed conversion doesn't leak it.
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error("cannot convert " + file + ": " + SDL_GetError());
  Image image(rgba->w, rgba->h);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < image.width; ++x) image.At(x, y) = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  SDL_FreeSurface(rgba);
  return image;
}

void SavePng(const Image& image, const std::string& file) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < image.width; ++x) {
      const Rgba& p = image.At(x, y);
      row[x * 4 + 0] = p.r;
      row[x * 4 + 1] = p.g;
      row[x * 4 + 2] = p.b;
      row[x * 4 + 3] = p.a;
    }
  }
  // The result is held so that the surface is freed before any throw.
  int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + file + ": " + IMG_GetError());
}

}  // namespace mapgen
