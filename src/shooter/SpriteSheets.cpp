/*
 * Turns manifest entries into sprite sheets and keeps them in one cache shared by all callers.
 * Find drops the sheets when the renderer changes, then tries the cache, the known missing names
 * and at last the manifest, from which Build cuts the frames. Frame goes through Find as well. The
 * pointers Find returns stay good until Clear or a call with another renderer.
 */
#include "shooter/SpriteSheets.h"

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace shooter {
namespace {

struct Cache {
  SDL_Renderer* renderer = nullptr;
  bool manifestRead = false;
  nlohmann::json manifest;
  std::map<std::string, std::unique_ptr<SpriteSheet>> sheets;
  std::set<std::string> missing;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

const nlohmann::json* FindEntry(Cache& cache, const std::string& name) {
  if (!cache.manifestRead) {
    // Set before reading, so a missing or broken manifest is read and reported once, not on every
    // lookup.
    cache.manifestRead = true;
    auto text = engine::Resources::LoadText("Sprites");
    if (!text) {
      engine::Log::Error("Sprites", "the sprite manifest is missing");
    } else {
      // With exceptions off, bad JSON gives a discarded value, which the is_object test below
      // turns away like the null of a missing file.
      cache.manifest = nlohmann::json::parse(*text, nullptr, false);
      if (cache.manifest.is_discarded()) engine::Log::Error("Sprites", "the sprite manifest is not JSON");
    }
  }
  if (!cache.manifest.is_object() || !cache.manifest.contains("sheets")) return nullptr;
  // The first entry of that name wins. The pointer leads into the cached manifest, which is not
  // changed after this one read.
  for (const auto& sheet : cache.manifest["sheets"])
    if (sheet.is_object() && sheet.value("name", "") == name) return &sheet;
  return nullptr;
}

std::unique_ptr<SpriteSheet> Build(SDL_Renderer* renderer, const nlohmann::json& entry) {
  auto texture = engine::Textures::Load(renderer, entry.value("file", ""));
  if (!texture) return nullptr;
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->name = entry.value("name", "");
  // Without a frame size the whole texture is one frame.
  int frameWidth = entry.value("frameWidth", texture->width());
  int frameHeight = entry.value("frameHeight", texture->height());
  int count = std::max(1, entry.value("frameCount", 1));
  float ppu = entry.value("pixelsPerUnit", 0.0f);
  sheet->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
  sheet->framesPerSecond = entry.value("fps", 0.0f);
  sheet->loop = entry.value("loop", true);
  float pivotX = frameWidth / 2.0f, pivotY = frameHeight / 2.0f;
  if (entry.contains("pivot")) {
    pivotX = entry["pivot"].value("x", pivotX);
    pivotY = entry["pivot"].value("y", pivotY);
  }
  // The manifest counts pivot pixels from the top, the sprite wants a fraction from the bottom: y
  // = 48 in a 64 high frame gives 1 - 0.75 = 0.25.
  engine::Vec2 pivot{pivotX / frameWidth, 1.0f - pivotY / frameHeight};
  int columns = std::max(1, texture->width() / std::max(1, frameWidth));
  for (int i = 0; i < count; ++i) {
    engine::Sprite sprite;
    sprite.texture = texture;
    // Frames run left to right, then down: with 4 columns of 64 x 64, frame 5 starts at (64, 64).
    sprite.region = {(i % columns) * frameWidth, (i / columns) * frameHeight, frameWidth, frameHeight};
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = sheet->pixelsPerUnit;
    sprite.name = sheet->name;
    sheet->frames.push_back(sprite);
  }
  if (entry.contains("points") && entry["points"].is_object()) {
    for (const auto& [key, point] : entry["points"].items()) {
      // A coordinate left out equals the pivot's, so its offset is 0.
      float x = point.value("x", pivotX), y = point.value("y", pivotY);
      sheet->points[key] = {(x - pivotX) / sheet->pixelsPerUnit, (pivotY - y) / sheet->pixelsPerUnit};
    }
  }
  return sheet;
}

}  // namespace

engine::AnimationClip SpriteSheet::Clip(const std::string& clipName) const {
  engine::AnimationClip clip;
  clip.name = clipName;
  clip.frames = frames;
  clip.framesPerSecond = framesPerSecond > 0 ? framesPerSecond : 1;
  clip.loop = loop;
  return clip;
}

engine::Vec2 SpriteSheet::Point(const std::string& pointName) const {
  auto it = points.find(pointName);
  // An unknown name gives the zero offset, just like a point on the pivot.
  return it == points.end() ? engine::Vec2{} : it->second;
}

const SpriteSheet* SpriteSheets::Find(SDL_Renderer* renderer, const std::string& name) {
  Cache& cache = TheCache();
  // Textures belong to the renderer that made them, so none may be used with another.
  if (cache.renderer != renderer) {
    cache.sheets.clear();
    cache.renderer = renderer;
  }
  if (auto it = cache.sheets.find(name); it != cache.sheets.end()) return it->second.get();
  if (cache.missing.count(name)) return nullptr;
  const nlohmann::json* entry = FindEntry(cache, name);
  std::unique_ptr<SpriteSheet> sheet = entry && renderer ? Build(renderer, *entry) : nullptr;
  if (!sheet) {
    if (renderer) engine::Log::Warning("Sprites", "no sprite sheet '{}'", name);
    cache.missing.insert(name);
    return nullptr;
  }
  return cache.sheets.emplace(name, std::move(sheet)).first->second.get();
}

engine::Sprite SpriteSheets::Frame(SDL_Renderer* renderer, const std::string& name, int frame) {
  const SpriteSheet* sheet = Find(renderer, name);
  if (!sheet || sheet->frames.empty()) return {};
  // An index past the end wraps: frame 5 of 4 is frame 1.
  return sheet->frames[static_cast<std::size_t>(frame) % sheet->frames.size()];
}

// The parsed manifest stays, so later lookups rebuild sheets without reading it again.
void SpriteSheets::Clear() {
  Cache& cache = TheCache();
  cache.sheets.clear();
  cache.missing.clear();
  cache.renderer = nullptr;
}

}  // namespace shooter
