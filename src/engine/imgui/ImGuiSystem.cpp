/*
 * Draws registered windows through Dear ImGui over the rest of the frame and holds back input that
 * ImGui wants. Windows can be registered at any time, because the list does not depend on the
 * ImGui context. The context is created by the first overlay draw that has a window, and it is
 * rebuilt if the renderer changes. Events that arrive before then pass through untouched.
 */
#include "engine/imgui/ImGuiSystem.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Window.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
ImGuiSystem* instance = nullptr;
}  // namespace

ImGuiSystem::ImGuiSystem() { instance = this; }

ImGuiSystem::~ImGuiSystem() {
  Shutdown();
  if (instance == this) instance = nullptr;
}

ImGuiSystem* ImGuiSystem::Instance() { return instance; }

int ImGuiSystem::AddWindow(const std::string& name, std::function<void()> draw, bool shown) {
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // window.
  int id = nextId_++;
  windows_.push_back({id, name, std::move(draw), shown});
  return id;
}

void ImGuiSystem::RemoveWindow(int id) {
  std::erase_if(windows_, [id](const Window& w) { return w.id == id; });
}

void ImGuiSystem::SetShown(const std::string& name, bool shown) {
  // Names need not be unique: all windows with this name change together, and IsShown is true if
  // one of them is shown.
  for (auto& w : windows_)
    if (w.name == name) w.shown = shown;
}

bool ImGuiSystem::IsShown(const std::string& name) const {
  return std::any_of(windows_.begin(), windows_.end(), [&name](const Window& w) { return w.name == name && w.shown; });
}

bool ImGuiSystem::Start(SDL_Renderer* renderer) {
  // Failing here only postpones the start, since OnDrawOverlay tries again on its next call.
  if (!Application::HasCurrent() || !Application::Current().window()) return false;
  SDL_Window* window = Application::Current().window()->sdlWindow();
  if (!window) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window placement is not kept between runs
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
    Log::Error("ImGui", "the SDL backends did not start");
    ImGui::DestroyContext();
    return false;
  }
  renderer_ = renderer;
  started_ = true;
  Log::Info("ImGui", "started, Dear ImGui {}", IMGUI_VERSION);
  return true;
}

void ImGuiSystem::Shutdown() {
  if (!started_) return;
  // The backends keep their data in the context, so they shut down before it is destroyed.
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  started_ = false;
  renderer_ = nullptr;
}

bool ImGuiSystem::OnEvent(const SDL_Event& event) {
  if (!started_) return false;
  // Passed on even with no window shown, so ImGui's picture of the mouse and keys stays current.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  bool anyShown = std::any_of(windows_.begin(), windows_.end(), [](const Window& w) { return w.shown; });
  if (!anyShown) return false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
      // ImGui works this flag out in NewFrame, so the answer reflects the latest frame begun.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiSystem::OnDrawOverlay(SDL_Renderer* renderer) {
  if (!renderer) return;
  // The backend is bound to the renderer it started with, so a new one needs a full restart.
  if (started_ && renderer != renderer_) Shutdown();
  if (!started_ && !Start(renderer)) return;
  // Both backends must prepare their input before ImGui::NewFrame uses it.
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // Copy: a window may register or remove windows while drawing.
  std::vector<Window> current = windows_;
  for (const Window& w : current)
    if (w.shown && w.draw) w.draw();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  ++frames_;
}

}  // namespace engine
