/*
 * Loads images into shared textures and remembers both successes and failures per renderer. Load
 * turns a resource name into a path and hands it to LoadFile, which checks the two records before
 * touching the disk. White keeps its texture in the same map, and the key prefixes "file:" and
 * "builtin:" stop the two kinds from colliding.
 */
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <map>
#include <set>
#include <utility>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

struct Cache {
  std::map<std::pair<SDL_Renderer*, std::string>, std::shared_ptr<Texture>> textures;
  // Paths that failed once return nullptr at once, without another read or log line, until Clear;
  // a file added later is not noticed before then.
  std::set<std::pair<SDL_Renderer*, std::string>> failed;
};

Cache& C() {
  static Cache cache;
  return cache;
}

}  // namespace

// The wrapper owns the SDL texture, and copying is deleted so that it is destroyed once.
Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

std::shared_ptr<Texture> Textures::LoadFile(SDL_Renderer* renderer, const std::string& path) {
  if (!renderer) return nullptr;
  auto key = std::make_pair(renderer, "file:" + path);
  auto found = C().textures.find(key);
  if (found != C().textures.end()) return found->second;
  if (C().failed.count(key)) return nullptr;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    Log::Error("Render", "cannot load image {}: {}", path, IMG_GetError());
    C().failed.insert(key);
    return nullptr;
  }
  SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(renderer, surface);
  int width = surface->w;
  int height = surface->h;
  SDL_FreeSurface(surface);
  if (!sdlTexture) {
    Log::Error("Render", "cannot make a texture of {}: {}", path, SDL_GetError());
    C().failed.insert(key);
    return nullptr;
  }
  SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<Texture>(sdlTexture, width, height);
  C().textures[key] = texture;
  return texture;
}

std::shared_ptr<Texture> Textures::Load(SDL_Renderer* renderer, const std::string& name) {
  return LoadFile(renderer, Resources::PathOf(name).string());
}

std::shared_ptr<Texture> Textures::White(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  auto key = std::make_pair(renderer, std::string("builtin:white"));
  auto found = C().textures.find(key);
  if (found != C().textures.end()) return found->second;
  SDL_Texture* sdlTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!sdlTexture) return nullptr;
  // All bits set is opaque white in any channel order. The pitch of 4 is the one pixel's four
  // bytes.
  Uint32 white = 0xFFFFFFFFu;
  SDL_UpdateTexture(sdlTexture, nullptr, &white, 4);
  SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<Texture>(sdlTexture, 1, 1);
  C().textures[key] = texture;
  return texture;
}

// This drops only the cache's references: a texture still held elsewhere lives until its last
// holder lets go, which must also happen before the renderer is destroyed.
void Textures::Clear() {
  C().textures.clear();
  C().failed.clear();
}

}  // namespace engine
