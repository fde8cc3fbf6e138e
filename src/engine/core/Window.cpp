/*
 * Opens an SDL window with a renderer and holds both until destruction. The constructor either
 * finishes with both in place or undoes its steps and throws, so the other methods use the
 * renderer without checking it. Sizes and screenshots come from the renderer's output, in pixels.
 */
#include "engine/core/Window.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"

namespace engine {

Window::Window(const std::string& title, int width, int height, bool headless) : headless_(headless) {
  if (headless) {
    // Must come before SDL starts, as SDL picks its drivers from the environment then; the 1
    // replaces a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    // The message is copied first because the clean-up calls may overwrite it. The destructor does
    // not run for a constructor that throws, so each failure branch releases what was made so far.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open a window: " + error);
  }
  renderer_ = SDL_CreateRenderer(window_, -1, headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  // Falls back to software drawing where no accelerated renderer is available.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot create a renderer: " + error);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info("Window", "{}x{} on the '{}' video driver, renderer '{}'", width, height, SDL_GetCurrentVideoDriver(),
            info.name ? info.name : "?");
}

Window::~Window() {
  // The renderer draws into the window, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
  int w = 0, h = 0;
  // With high DPI allowed, this can be larger than the size the window was created with.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool Window::SaveScreenshot(const std::string& path) const {
  int w = width(), h = height();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    Log::Error("Window", "screenshot: {}", SDL_GetError());
    return false;
  }
  // The pixel format must equal the surface's, or the PNG would have its channels mixed up.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
  if (ok) ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (ok) {
    Log::Info("Window", "screenshot written to {}", path);
  } else {
    Log::Error("Window", "cannot write the screenshot {}: {}", path, SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

void Window::SetKeepScreenOn(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace engine
