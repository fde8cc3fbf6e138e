#pragma once
// Pictures of headless runs for the screen tests: load a PNG, read pixels, count pixels that pass a test
// in a box, and compare with a committed reference within a tolerance (BB_UPDATE_SCREENS=1 rewrites it).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace screens {

struct Picture {
  SDL_Surface* surface = nullptr;
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  int Width() const { return surface->w; }
  int Height() const { return surface->h; }
  SDL_Color At(int x, int y) const {
    auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in the box [x, x + w) x [y, y + h) that pass the test.
  int Count(int x, int y, int w, int h, const std::function<bool(SDL_Color)>& test) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (test(At(i, j))) ++n;
    return n;
  }
};

inline std::unique_ptr<Picture> Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return picture->surface ? std::move(picture) : nullptr;
}

// Compares the picture at `path` with the reference of that file name: fewer than `share` of the pixels
// may differ by more than 48 in a channel.
inline void ExpectMatchesReference(const std::string& path, const std::string& referenceName, double share = 0.01) {
  auto picture = Load(path);
  ASSERT_TRUE(picture) << "no screenshot at " << path;
  std::filesystem::path reference = std::filesystem::path(BB_SCREENS_REFERENCE_DIR) / referenceName;
  if (const char* update = std::getenv("BB_UPDATE_SCREENS"); update && std::string(update) == "1") {
    std::filesystem::copy_file(path, reference, std::filesystem::copy_options::overwrite_existing);
  }
  auto expected = Load(reference.string());
  ASSERT_TRUE(expected) << "missing " << reference << " (run with BB_UPDATE_SCREENS=1 to write it)";
  ASSERT_EQ(expected->Width(), picture->Width());
  ASSERT_EQ(expected->Height(), picture->Height());
  int differing = 0;
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) {
      SDL_Color a = picture->At(x, y);
      SDL_Color b = expected->At(x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (d > 48) ++differing;
    }
  }
  double differs = static_cast<double>(differing) / (picture->Width() * picture->Height());
  EXPECT_LT(differs, share) << differing << " pixels of " << path << " differ from " << reference;
}

}  // namespace screens
