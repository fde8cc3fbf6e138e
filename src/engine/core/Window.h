#pragma once
// The SDL window and its renderer. Headless runs use SDL's dummy video driver, which gives a software
// renderer whose pixels can still be read (for screenshots).
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Window {
 public:
  // Initialises SDL's video and events; throws std::runtime_error with SDL's message on failure.
  Window(const std::string& title, int width, int height, bool headless);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The drawable size in pixels.
  int width() const;
  int height() const;
  bool headless() const { return headless_; }

  // Reads the frame drawn so far (call before Present) and writes it as a PNG; false (logged) on failure.
  bool SaveScreenshot(const std::string& path) const;
  void SetKeepScreenOn(bool on);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool headless_;
};

}  // namespace engine
