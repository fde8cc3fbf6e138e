/*
 * Keeps the engine's systems together in one heap object and registers their addresses with an
 * Application. Install and Uninstall mirror each other: whatever the first adds, the second
 * removes before the object holding it is freed. The file-level pointer doubles as the installed
 * flag, so at most one set exists at a time.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/imgui/ImGuiSystem.h"
#include "engine/imgui/LogConsole.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Toggles the log console with the ` key (under Escape on most keyboards).
class ConsoleToggle final : public EngineSystem {
 public:
  explicit ConsoleToggle(ImGuiSystem& imgui) : imgui_(imgui) {}
  bool OnEvent(const SDL_Event& event) override {
    // Key repeats are ignored, otherwise holding the key would flip the console on and off.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
      imgui_.SetShown(LogConsole::WindowName, !imgui_.IsShown(LogConsole::WindowName));
      return true;
    }
    return false;
  }
  int Order() const override { return -120; }

 private:
  ImGuiSystem& imgui_;
};

// The toggle holds a reference to the ImGui system, so it is declared after it: members are
// destroyed in reverse order and the toggle goes first.
struct Installed {
  InputSystem input;
  TweenSystem tweens;
  RenderSystem render;
  UiSystem ui;
  std::unique_ptr<ImGuiSystem> imgui;
  std::unique_ptr<ConsoleToggle> toggle;
  bool openedAudio = false;
};

std::unique_ptr<Installed> installed;

}  // namespace

void Graphics::Install(Application& application, Options options) {
  // A second Install replaces the first set instead of registering two.
  if (installed) Uninstall(application);
  installed = std::make_unique<Installed>();
  application.AddSystem(&installed->input);
  application.AddSystem(&installed->tweens);
  application.AddSystem(&installed->render);
  application.AddSystem(&installed->ui);
  // The overlay needs a window. The console sits inside this branch, so logConsole has no effect
  // when imgui is off.
  if (options.imgui && application.window()) {
    installed->imgui = std::make_unique<ImGuiSystem>();
    application.AddSystem(installed->imgui.get());
    if (options.logConsole) {
      LogConsole::Install(*installed->imgui, false);
      installed->toggle = std::make_unique<ConsoleToggle>(*installed->imgui);
      application.AddSystem(installed->toggle.get());
    }
  }
  // Records whether this call opened audio; audio that was already open is left open by Uninstall.
  if (options.audio && !Audio::IsOpen()) installed->openedAudio = Audio::Open();
}

void Graphics::Uninstall(Application& application) {
  if (!installed) return;
  // The application was given plain pointers into the installed set, so they are withdrawn before
  // reset() destroys the systems.
  application.RemoveSystem(&installed->input);
  application.RemoveSystem(&installed->tweens);
  application.RemoveSystem(&installed->render);
  application.RemoveSystem(&installed->ui);
  if (installed->imgui) application.RemoveSystem(installed->imgui.get());
  if (installed->toggle) application.RemoveSystem(installed->toggle.get());
  if (installed->openedAudio) {
    Sounds::Clear();
    MusicPlayer::ReleaseAll();
    Audio::Close();
  }
  installed.reset();
  // These stores are reached through static calls and live outside the installed set, so freeing
  // the set does not touch them.
  Tweener::KillAll();
  TextRenderer::Shutdown();
  Textures::Clear();
  Input::Reset();
  EventSystem::Reset();
}

// Null before Install, after Uninstall, and when the overlay was switched off or there was no
// window.
ImGuiSystem* Graphics::imgui() { return installed && installed->imgui ? installed->imgui.get() : nullptr; }

}  // namespace engine
