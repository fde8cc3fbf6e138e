#pragma once
// Dear ImGui on top of everything else, on the SDL_Renderer backend. Windows are functions registered by
// name and drawn every frame while shown (the log console, the debug menu, the profiler overlay). The
// context starts with the first frame that has a window and renderer. While ImGui wants the mouse or the
// keyboard, those events stop here, so the game beneath does not react too. A new ImGui window shows from
// its second frame.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class ImGuiSystem final : public EngineSystem {
 public:
  ImGuiSystem();
  ~ImGuiSystem() override;
  ImGuiSystem(const ImGuiSystem&) = delete;
  ImGuiSystem& operator=(const ImGuiSystem&) = delete;

  // The installed system (nullptr before one exists).
  static ImGuiSystem* Instance();

  // Registers a window; `draw` calls ImGui between Begin/End itself. Returns an id for RemoveWindow.
  int AddWindow(const std::string& name, std::function<void()> draw, bool shown = true);
  void RemoveWindow(int id);
  void SetShown(const std::string& name, bool shown);
  bool IsShown(const std::string& name) const;
  bool IsStarted() const { return started_; }
  // Frames ImGui has drawn so far.
  long FrameCount() const { return frames_; }

  bool OnEvent(const SDL_Event& event) override;
  void OnDrawOverlay(SDL_Renderer* renderer) override;
  int Order() const override { return -110; }  // before InputSystem, so that what ImGui takes the game never sees

 private:
  bool Start(SDL_Renderer* renderer);
  void Shutdown();

  struct Window {
    int id;
    std::string name;
    std::function<void()> draw;
    bool shown;
  };
  std::vector<Window> windows_;
  int nextId_ = 1;
  bool started_ = false;
  SDL_Renderer* renderer_ = nullptr;
  long frames_ = 0;
};

}  // namespace engine
