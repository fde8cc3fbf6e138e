/*
 * Turns strings into white textures and draws them tinted. A draw builds a key from the text and
 * the style fields that change its pixels, looks it up in the cache, renders on a miss, then
 * places and colours the result. Fonts and textures live in one shared state that has no lock and
 * is created on first use. EndFrame moves the counter that ages the cache, so unused textures go
 * only while it keeps being called. Cached textures must be cleared before their renderer is
 * destroyed, because SDL frees a renderer's textures along with it.
 */
#include "engine/render/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Colour, opacity and vertical alignment are left out because they change only how a finished
// texture is drawn. A new style field that alters the rendered pixels has to be added here, or two
// styles would share one texture.
struct Key {
  std::string text;
  int size;
  bool bold;
  int wrap;
  int outline;
  TextAlign align;
  SDL_Renderer* renderer;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.size));
    mix(static_cast<std::size_t>(k.bold));
    mix(static_cast<std::size_t>(k.wrap));
    mix(static_cast<std::size_t>(k.outline));
    mix(static_cast<std::size_t>(k.align));
    mix(std::hash<const void*>()(k.renderer));
    return h;
  }
};

// Holds raw textures and has no destructor, so Free must run before an entry is erased. A null
// fill means nothing is rendered yet; a null outline means there is none to draw.
struct Entry {
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;
  int width = 0, height = 0;
  int outlineWidth = 0, outlineHeight = 0;
  long lastUsed = 0;
};

struct State {
  bool ttfReady = false;
  bool ttfFailed = false;
  // Keyed by clamped size, weight and outline width. A null font records a failed open, so it is
  // neither retried nor logged again until Shutdown.
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
  std::unordered_map<Key, Entry, KeyHash> cache;
  long frame = 0;
};

State& S() {
  static State state;
  return state;
}

void Free(Entry& entry) {
  if (entry.fill) SDL_DestroyTexture(entry.fill);
  if (entry.outline) SDL_DestroyTexture(entry.outline);
  entry = {};
}

TTF_Font* FontWithOutline(int size, bool bold, int outline) {
  State& s = S();
  // Starting SDL_ttf is tried once; the failure is remembered so that later draws do not repeat
  // the attempt and the log line.
  if (!s.ttfReady && !s.ttfFailed) {
    if (TTF_WasInit() || TTF_Init() == 0) {
      s.ttfReady = true;
    } else {
      s.ttfFailed = true;
      Log::Error("Text", "SDL_ttf did not start: {}", TTF_GetError());
    }
  }
  if (!s.ttfReady) return nullptr;
  size = std::clamp(size, 1, 512);
  auto key = std::make_tuple(size, bold, outline);
  auto found = s.fonts.find(key);
  if (found != s.fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(TextRenderer::FontPath(bold), size);
  if (!font) {
    Log::Error("Text", "cannot open font {}: {}", TextRenderer::FontPath(bold), TTF_GetError());
  } else {
    // The outline is a setting of the font handle, so each width has a handle of its own and the
    // fill font stays at 0.
    TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  s.fonts[key] = font;
  return font;
}

SDL_Texture* RenderTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int wrap,
                           TextAlign align, int& width, int& height) {
  if (!font || text.empty()) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrap > 0) {
    // The alignment stays set on the shared handle, so it is set again before each wrapped render.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace

const char* TextRenderer::FontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* TextRenderer::Font(int size, bool bold) { return FontWithOutline(size, bold, 0); }

Vec2 TextRenderer::Measure(const std::string& text, int size, bool bold, int wrapWidth) {
  TTF_Font* font = Font(size, bold);
  if (!font || text.empty()) return {};
  // TTF_SizeUTF8 knows only a single line, so wrapped text is rendered to a surface just to read
  // its size. Nothing is cached here: each wrapped measurement costs a full render.
  if (wrapWidth > 0) {
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!surface) return {};
    Vec2 size2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size2;
  }
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void TextRenderer::Draw(SDL_Renderer* renderer, const std::string& text, const SDL_FRect& box, const TextStyle& style,
                        float opacity) {
  if (!renderer || text.empty() || opacity <= 0) return;
  State& s = S();
  // A box narrower than one pixel still wraps, at 1, because 0 stands for a single line.
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  // Alignment changes the pixels only when there are wrapped lines, so unwrapped text is keyed as
  // Left and one texture serves all three alignments.
  Key key{text, style.size, style.bold, wrap, style.outline, wrap > 0 ? style.align : TextAlign::Left, renderer};
  Entry& entry = s.cache[key];
  if (!entry.fill) {
    entry.fill = RenderTexture(renderer, Font(style.size, style.bold), text, wrap, key.align, entry.width, entry.height);
    // The lookup has already inserted an empty entry; removing it lets the next draw try again and
    // keeps it out of CachedCount.
    if (!entry.fill) {
      s.cache.erase(key);
      return;
    }
    if (style.outline > 0)
      entry.outline = RenderTexture(renderer, FontWithOutline(style.size, style.bold, style.outline), text, wrap,
                                    key.align, entry.outlineWidth, entry.outlineHeight);
  }
  entry.lastUsed = s.frame;

  float w = static_cast<float>(entry.width);
  float h = static_cast<float>(entry.height);
  float x = box.x;
  // Text 80 wide in a box at x 10 and 200 wide starts at 70 when centred and at 130 when
  // right-aligned. Text wider than the box sticks out, as nothing clips it.
  if (style.align == TextAlign::Center) x = box.x + (box.w - w) / 2;
  if (style.align == TextAlign::Right) x = box.x + box.w - w;
  float y = box.y;
  if (style.verticalAlign == TextVerticalAlign::Middle) y = box.y + (box.h - h) / 2;
  if (style.verticalAlign == TextVerticalAlign::Bottom) y = box.y + box.h - h;
  // Whole pixels keep the glyph edges sharp; a fractional position can blur them when the texture
  // is filtered.
  x = std::round(x);
  y = std::round(y);

  if (entry.outline) {
    SDL_Color c = style.outlineColor.WithAlpha(style.outlineColor.a * opacity).ToSdl();
    SDL_SetTextureColorMod(entry.outline, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry.outline, c.a);
    // The outline texture has a margin of the outline width around the glyphs: with width 2 and
    // the fill at (70, 20), it goes to (68, 18). It is drawn first so that the fill covers its
    // middle.
    float o = static_cast<float>(style.outline);
    SDL_FRect dest{x - o, y - o, static_cast<float>(entry.outlineWidth), static_cast<float>(entry.outlineHeight)};
    SDL_RenderCopyF(renderer, entry.outline, nullptr, &dest);
  }
  SDL_Color c = style.color.WithAlpha(style.color.a * opacity).ToSdl();
  // The tint stays on the cached texture, which may serve several colours, so it is set before
  // every copy.
  SDL_SetTextureColorMod(entry.fill, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry.fill, c.a);
  SDL_FRect dest{x, y, w, h};
  SDL_RenderCopyF(renderer, entry.fill, nullptr, &dest);
}

void TextRenderer::EndFrame(int frames) {
  State& s = S();
  ++s.frame;
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    // With 300 frames, an entry last drawn at frame 10 survives frame 310 and is dropped at 311.
    if (s.frame - it->second.lastUsed > frames) {
      Free(it->second);
      it = s.cache.erase(it);
    } else {
      ++it;
    }
  }
}

void TextRenderer::Clear() {
  State& s = S();
  for (auto& [key, entry] : s.cache) Free(entry);
  s.cache.clear();
}

void TextRenderer::Shutdown() {
  Clear();
  State& s = S();
  // Fonts have to be closed while SDL_ttf is still running. Resetting both flags afterwards lets a
  // later Font call start it again.
  for (auto& [key, font] : s.fonts)
    if (font) TTF_CloseFont(font);
  s.fonts.clear();
  if (s.ttfReady) TTF_Quit();
  s.ttfReady = false;
  s.ttfFailed = false;
}

std::size_t TextRenderer::CachedCount() { return S().cache.size(); }

}  // namespace engine
