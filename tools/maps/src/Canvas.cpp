#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mapgen {

float Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

namespace {

std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

// Colours on a coarse grid compress several times better and look the same at play size.
std::uint8_t Coarse(float value) {
  int level = static_cast<int>(std::clamp(value, 0.0f, 255.0f)) / 6 * 6;
  return static_cast<std::uint8_t>(level);
}

Rgba Shade(float r, float g, float b, float factor) {
  return {Coarse(r * factor), Coarse(g * factor), Coarse(b * factor), 255};
}

}  // namespace

Image PaintTerrain(const Shape& shape, int widthPx, int heightPx, float ppu, std::uint32_t seed) {
  Image image(widthPx, heightPx);
  std::vector<std::uint8_t> solid(static_cast<std::size_t>(widthPx) * heightPx);
  for (int y = 0; y < heightPx; ++y) {
    for (int x = 0; x < widthPx; ++x) {
      solid[static_cast<std::size_t>(y) * widthPx + x] = shape((x + 0.5f) / ppu, (heightPx - y - 0.5f) / ppu) ? 1 : 0;
    }
  }
  auto isSolid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < widthPx && y < heightPx && solid[static_cast<std::size_t>(y) * widthPx + x];
  };
  for (int x = 0; x < widthPx; ++x) {
    int depth = 0;
    for (int y = 0; y < heightPx; ++y) {
      if (!isSolid(x, y)) {
        depth = 0;
        continue;
      }
      depth = isSolid(x, y - 1) ? depth + 1 : 0;
      float wx = x / ppu, wy = (heightPx - y) / ppu;
      float grain = Hash01(x / 2, y / 2, seed);
      float crust = 5 + 4 * ValueNoise(wx * 1.7f, 0.5f, seed + 1);
      Rgba colour;
      if (depth < 1) {
        colour = Shade(126, 204, 86, 0.95f + 0.1f * grain);
      } else if (depth < crust) {
        float blade = Hash01(x, 0, seed + 2);
        colour = Shade(74 + 20 * blade, 158 + 18 * blade, 58, 0.9f + 0.15f * grain);
      } else if (depth < crust + 4) {
        colour = Shade(92, 96, 48, 0.9f + 0.12f * grain);
      } else {
        float soil = ValueNoise(wx * 2, wy * 2, seed + 3);
        float strata = 0.5f + 0.5f * std::sin(wy * 2.2f + 3 * ValueNoise(wx * 0.3f, wy * 0.3f, seed + 4));
        float rock = ValueNoise(wx * 0.45f, wy * 0.45f, seed + 5);
        if (rock > 0.7f) {
          float fleck = ValueNoise(wx * 6, wy * 6, seed + 6);
          colour = Shade(120, 114, 110, 0.8f + 0.25f * fleck + 0.06f * grain);
        } else {
          colour = Shade(136, 92, 56, 0.78f + 0.18f * soil + 0.08f * strata + 0.06f * grain);
          if (Hash01(x / 3, y / 3, seed + 7) < 0.012f) colour = Shade(170, 150, 128, 0.9f + 0.1f * grain);
        }
      }
      // Sides and undersides get a dark rim, so the terrain reads as a solid mass against the sky.
      bool rim = depth >= 1 && (!isSolid(x - 1, y) || !isSolid(x + 1, y) || !isSolid(x, y + 1) ||
                                !isSolid(x - 2, y) || !isSolid(x + 2, y) || !isSolid(x, y + 2));
      if (rim) colour = Shade(colour.r, colour.g, colour.b, 0.62f);
      image.At(x, y) = colour;
    }
  }
  return image;
}

Image PaintTerrainBack(const Image& terrain, std::uint32_t seed) {
  Image back(terrain.width, terrain.height);
  for (int y = 0; y < terrain.height; ++y) {
    for (int x = 0; x < terrain.width; ++x) {
      if (terrain.At(x, y).a < 128) continue;
      float shade = 0.85f + 0.15f * Hash01(x / 4, y / 4, seed) + 0.1f * ValueNoise(x / 48.0f, y / 48.0f, seed + 1);
      back.At(x, y) = Shade(62, 44, 34, shade);
    }
  }
  return back;
}

Image PaintBackground(int widthPx, int heightPx, std::uint32_t seed) {
  Image image(widthPx, heightPx);
  std::vector<int> far(widthPx), near(widthPx);
  for (int x = 0; x < widthPx; ++x) {
    float u = x / 64.0f;
    far[x] = static_cast<int>(heightPx * (0.42f + 0.14f * ValueNoise(u * 0.35f, 0.5f, seed)));
    near[x] = static_cast<int>(heightPx * (0.58f + 0.12f * ValueNoise(u * 0.6f, 1.5f, seed + 1)));
  }
  for (int y = 0; y < heightPx; ++y) {
    float t = static_cast<float>(y) / heightPx;
    // Bands of a few rows share one colour, which keeps the file small.
    float band = std::floor(t * 48) / 48;
    Rgba sky{Channel(104 + 100 * band), Channel(164 + 66 * band), Channel(226 + 20 * band), 255};
    for (int x = 0; x < widthPx; ++x) {
      Rgba colour = sky;
      if (y > near[x]) colour = {108, 154, 132, 255};
      else if (y > far[x]) colour = {150, 186, 178, 255};
      image.At(x, y) = colour;
    }
  }
  return image;
}

Image PaintIcon(const Image& background, const Image& terrain, int width, int height) {
  Image icon(width, height);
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
      icon.At(x, y) = t.a >= 128 ? t : background.At(sx, sy);
    }
  }
  return icon;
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
  int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + file + ": " + IMG_GetError());
}

}  // namespace mapgen
