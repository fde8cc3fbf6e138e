#pragma once
// Plugs drawing, input, tweens, the UI and the ImGui overlay into an Application's frame loop, and opens
// audio. The game's main calls Install once after creating the Application.
namespace engine {

class Application;
class ImGuiSystem;

class Graphics {
 public:
  struct Options {
    bool audio = true;
    bool imgui = true;
    bool logConsole = true;  // the console window, hidden until the ` key toggles it
  };
  static void Install(Application& application, Options options);
  static void Install(Application& application) { Install(application, Options{}); }
  // Removes what Install added (before the Application goes away) and closes the audio it opened.
  static void Uninstall(Application& application);
  static ImGuiSystem* imgui();
};

}  // namespace engine
