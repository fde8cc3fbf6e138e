#pragma once
// Textures loaded from PNG through SDL2_image, cached by resource name ("sprites/hero.png") for the renderer
// they were made on. A missing file gives nullptr and one logged error, never a crash.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

class Texture {
 public:
  Texture(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
};

class Textures {
 public:
  // The texture of a resource name (a path below assets/) on this renderer.
  static std::shared_ptr<Texture> Load(SDL_Renderer* renderer, const std::string& name);
  // A texture from an image file anywhere (tools, tests).
  static std::shared_ptr<Texture> LoadFile(SDL_Renderer* renderer, const std::string& path);
  // A 1x1 white texture, for tinted solid quads.
  static std::shared_ptr<Texture> White(SDL_Renderer* renderer);
  // Forgets every cached texture (before the renderer goes away).
  static void Clear();
};

}  // namespace engine
