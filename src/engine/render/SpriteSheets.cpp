/*
 * Reads the sprite manifest once, on first use, into a map keyed by sheet name, and cuts textures
 * into sprites from those entries. Lookups go through Info, which triggers the load, so callers
 * need not call Load themselves. Frames does the cutting, and Frame and Clip build on it.
 * NamedClip uses manifest data alone and therefore works without a renderer.
 */
#include "engine/render/SpriteSheets.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Two flags, because a failed attempt must be told apart from none at all.
struct State {
  bool loaded = false;
  bool tried = false;
  std::map<std::string, SpriteSheetInfo> sheets;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool SpriteSheets::Load() {
  State& s = S();
  // A failure is remembered as well, so a missing manifest is logged once and not on every lookup.
  // Reload starts over.
  if (s.tried) return s.loaded;
  s.tried = true;
  auto text = Resources::LoadText("SpriteSheets");
  if (!text) {
    Log::Warning("Sprites", "no sprite manifest (SpriteSheets)");
    return false;
  }
  try {
    auto json = nlohmann::json::parse(*text);
    for (const auto& sheet : json.at("sheets")) {
      SpriteSheetInfo info;
      info.name = sheet.at("name").get<std::string>();
      info.file = sheet.at("file").get<std::string>();
      info.frameWidth = sheet.value("frameWidth", 0);
      info.frameHeight = sheet.value("frameHeight", 0);
      // A sheet has at least one frame, even if the manifest says 0.
      info.frameCount = std::max(1, sheet.value("frameCount", 1));
      info.fps = sheet.value("fps", 0.0f);
      info.loop = sheet.value("loop", true);
      if (sheet.contains("pivot"))
        info.pivotPixels = {sheet["pivot"].value("x", 0.0f), sheet["pivot"].value("y", 0.0f)};
      float ppu = sheet.value("pixelsPerUnit", 0.0f);
      // A missing, zero or negative scale becomes 100, since world sizes are divided by it.
      info.pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
      if (sheet.contains("frameNames")) info.frameNames = sheet["frameNames"].get<std::vector<std::string>>();
      if (sheet.contains("slice")) {
        const auto& slice = sheet["slice"];
        // The order left, top, right, bottom matches the border array in Sprite.
        info.border[0] = slice.value("left", 0);
        info.border[1] = slice.value("top", 0);
        info.border[2] = slice.value("right", 0);
        info.border[3] = slice.value("bottom", 0);
      }
      if (sheet.contains("points")) {
        for (const auto& [pointName, p] : sheet["points"].items())
          info.points[pointName] = {p.value("x", 0.0f), p.value("y", 0.0f)};
      }
      // A repeated name replaces the earlier entry.
      s.sheets[info.name] = info;
    }
  } catch (const std::exception& e) {
    Log::Error("Sprites", "cannot read the sprite manifest: {}", e.what());
    // All or nothing: one malformed entry throws, and the sheets read before it are dropped too.
    s.sheets.clear();
    return false;
  }
  s.loaded = true;
  return true;
}

// Replaces the whole state, so pointers obtained from Info before this call no longer point to
// live entries.
void SpriteSheets::Reload() {
  S() = State{};
  Load();
}

// Null for an unknown sheet or a manifest that failed to load. The pointer refers into the shared
// map, so it should not be kept across a Reload.
const SpriteSheetInfo* SpriteSheets::Info(const std::string& sheet) {
  Load();
  auto found = S().sheets.find(sheet);
  return found == S().sheets.end() ? nullptr : &found->second;
}

std::vector<std::string> SpriteSheets::Names() {
  Load();
  std::vector<std::string> names;
  for (const auto& [name, info] : S().sheets) names.push_back(name);
  return names;
}

// Cuts the sheet anew on each call, so callers that draw every frame should keep the result. Empty
// when the sheet, the renderer or the texture is missing.
std::vector<Sprite> SpriteSheets::Frames(SDL_Renderer* renderer, const std::string& sheet) {
  const SpriteSheetInfo* info = Info(sheet);
  if (!info || !renderer) return {};
  auto texture = Textures::Load(renderer, info->file);
  if (!texture) return {};
  // A frame size of 0 means the full width or height of the texture.
  int fw = info->frameWidth > 0 ? info->frameWidth : texture->width();
  int fh = info->frameHeight > 0 ? info->frameHeight : texture->height();
  // At least one column, so the remainder and division below cannot divide by zero.
  int columns = std::max(1, texture->width() / std::max(1, fw));
  std::vector<Sprite> frames;
  for (int i = 0; i < info->frameCount; ++i) {
    Sprite sprite;
    sprite.texture = texture;
    // Frames run left to right, then down. With 4 columns of 64 by 64 pixels, frame 5 is in column
    // 1 of row 1, at (64, 64).
    sprite.region = {(i % columns) * fw, (i / columns) * fh, fw, fh};
    // Stops at the first row that does not fit, so fewer frames than the manifest's count may come
    // back.
    if (sprite.region.y + fh > texture->height()) break;
    // The manifest measures the pivot in pixels from the top left, while Sprite wants fractions
    // from the bottom left. Pixel (16, 48) in a 64 by 64 frame becomes (0.25, 0.25).
    sprite.pivot = {info->pivotPixels.x / static_cast<float>(fw), 1.0f - info->pivotPixels.y / static_cast<float>(fh)};
    sprite.pixelsPerUnit = info->pixelsPerUnit;
    // Frames beyond the listed names are called after the sheet and their index, such as "hero_3"
    // for a sheet named "hero".
    sprite.name = i < static_cast<int>(info->frameNames.size()) ? info->frameNames[static_cast<std::size_t>(i)]
                                                                 : info->name + "_" + std::to_string(i);
    for (int b = 0; b < 4; ++b) sprite.border[b] = info->border[b];
    frames.push_back(sprite);
  }
  return frames;
}

// An index outside the frames actually cut gives an invalid sprite, not an error.
Sprite SpriteSheets::Frame(SDL_Renderer* renderer, const std::string& sheet, int index) {
  auto frames = Frames(renderer, sheet);
  if (index < 0 || index >= static_cast<int>(frames.size())) return {};
  return frames[static_cast<std::size_t>(index)];
}

Sprite SpriteSheets::Frame(SDL_Renderer* renderer, const std::string& sheet, const std::string& frameName) {
  for (const Sprite& sprite : Frames(renderer, sheet))
    if (sprite.name == frameName) return sprite;
  return {};
}

// An unknown sheet yields a clip that has a name but no frames.
AnimationClip SpriteSheets::Clip(SDL_Renderer* renderer, const std::string& sheet, const std::string& clipName) {
  AnimationClip clip;
  clip.name = clipName.empty() ? sheet : clipName;
  clip.frames = Frames(renderer, sheet);
  if (const SpriteSheetInfo* info = Info(sheet)) {
    // A speed of 0, the default when the manifest gives none, becomes one frame per second.
    clip.framesPerSecond = info->fps > 0 ? info->fps : 1.0f;
    clip.loop = info->loop;
  }
  return clip;
}

// Records the sheet's name and frame count in place of cut sprites, so no texture is loaded.
AnimationClip SpriteSheets::NamedClip(const std::string& sheet, const std::string& clipName) {
  AnimationClip clip;
  clip.name = clipName.empty() ? sheet : clipName;
  if (const SpriteSheetInfo* info = Info(sheet)) {
    clip.sheet = sheet;
    // This is the manifest's count, which can be higher than the number Frames returns for a
    // texture that is too short.
    clip.sheetFrames = info->frameCount;
    clip.framesPerSecond = info->fps > 0 ? info->fps : 1.0f;
    clip.loop = info->loop;
  }
  return clip;
}

}  // namespace engine
