/*
 * Carries the command-line settings to the parts that use them and registers the start-up scenes
 * and debug-menu entries. The settings are stored before any scene is built, because ProtoLoader
 * reads the active environment as soon as it wakes.
 */
#include <algorithm>

#include "data/ProtoDataLoader.h"
#include "debug/DebugMenuRegistry.h"
#include "debug/HudProfiler.h"
#include "engine/core/SceneManager.h"
#include "engine/platform_info/PlatformInfo.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "startup/ProtoLoader.h"
#include "startup/Reloader.h"
#include "startup/StartupSettings.h"

namespace bb {
namespace {

// The scene command and its generator are both registered under this class name.
constexpr const char* ScenesClass = "DeveloperScenes";

// Every registered scene but the start-up's own, for the "Scenes" entry of the debug menu.
std::optional<std::vector<std::string>> LoadableScenes(const std::optional<std::string>&) {
  std::vector<std::string> names = engine::SceneManager::Names();
  // With "Sandbox", "Empty" and "ProtoLoader" registered, only "Sandbox" is left.
  std::erase_if(names, [](const std::string& name) { return name == "ProtoLoader" || name == "Empty"; });
  std::sort(names.begin(), names.end());
  return names;
}

void RegisterDebugEntries() {
  // Guards the menu entries alone: a repeated RegisterStartupScenes applies its settings again but
  // does not add the commands twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  DebugMenuRegistry::AddCommand("DebugMenuItems", "Reload", DebugMenuAttribute::Command("Reload", true, false),
                                &DebugMenuItems::Reload);
  DebugMenuRegistry::AddCommand("HudProfiler", "ToggleProfilerHud",
                                DebugMenuAttribute::Command("Game/Profiler HUD", true, false),
                                &HudProfiler::ToggleProfilerHud);
  for (const char* scene : {"Sandbox", "UiGallery"}) {
    // The name is copied into the lambda as a string, so each command keeps its own scene; the
    // first one appears as "Scenes/Sandbox".
    DebugMenuRegistry::AddCommand(ScenesClass, scene, DebugMenuAttribute::Command(std::string("Scenes/") + scene, true, false),
                                  [name = std::string(scene)] { engine::SceneManager::LoadScene(name); });
  }
  // The text "LoadableScenes" must match the generator name registered below, which supplies the
  // scene names to choose from.
  DebugMenuRegistry::AddCommand<std::string>(ScenesClass, "LoadScene",
                                             DebugMenuAttribute::Generated("Scenes/Any scene", "LoadableScenes"), {"scene"},
                                             std::function<void(std::string)>([](std::string name) {
                                               engine::SceneManager::LoadScene(name);
                                             }));
  DebugMenuRegistry::AddGenerator(ScenesClass, "LoadableScenes", &LoadableScenes);
}

}  // namespace

void RegisterStartupScenes(const StartupSettings& settings) {
  engine::PlatformInfo::SetRunningInEditor(settings.editor);
  ProtoDataLoader::Instance().settings.runningInEditor = settings.editor;
  // An empty name leaves an override set earlier in force, whereas firstSceneOverride is assigned
  // every time, so an empty scene name clears it.
  if (!settings.environment.empty()) EnvironmentConfigurationManager::Instance().SetActiveNameOverride(settings.environment);
  ProtoLoader::firstSceneOverride = settings.firstScene;
  engine::SceneManager::Register("ProtoLoader", &ProtoLoader::BuildScene);
  if (!engine::SceneManager::Has("Empty")) engine::SceneManager::Register("Empty", [] {});
  RegisterDebugEntries();
}

}  // namespace bb
