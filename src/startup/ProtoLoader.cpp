/*
 * Builds the start-up scene and runs the sequence that ends in the first real scene. BuildScene
 * wires three labels into the script; Awake applies the environment's display choices, and Start
 * launches RunAsync, which wraps LoadAsync. Inside LoadAsync a failed game data load is answered
 * with local data, while other exceptions climb to RunAsync, which logs them and puts them on the
 * error label. The order matters: the user id must exist before analytics reads it, and the
 * spreadsheet link must be stored before the data load.
 */
#include "startup/ProtoLoader.h"

#include <string>

#include "data/ProtoDataLoader.h"
#include "debug/DebugMenu.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/imgui/ImGuiSystem.h"
#include "engine/imgui/LogConsole.h"
#include "engine/log/Log.h"
#include "engine/platform_info/PlatformInfo.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UiFactory.h"
#include "services/AudioManager.h"
#include "startup/EnvironmentConfigurationManager.h"
#include "startup/ProtoDataStartupLoader.h"
#include "startup/UserId.h"
#include "telemetry/Analytics.h"

namespace bb {
namespace {

// The console window is installed with the overlay (hidden); the start-up only shows or hides it.
void ShowLogConsole(bool shown) {
  // Does nothing when there is no ImGui system.
  if (engine::ImGuiSystem* imgui = engine::ImGuiSystem::Instance()) imgui->SetShown(engine::LogConsole::WindowName, shown);
}

// The client id is the device identifier; the player's own id is set separately, in
// InitializeAnalyticsAsync.
AnalyticsSettings AnalyticsSettingsFor(const EnvironmentConfiguration& environment) {
  AnalyticsSettings settings;
  settings.collectorUrl = environment.AnalyticsCollectorUrl;
  settings.measurementId = environment.AnalyticsMeasurementId;
  settings.apiSecret = environment.AnalyticsApiSecret;
  settings.clientId = engine::PlatformInfo::DeviceUniqueIdentifier();
  return settings;
}

}  // namespace

void ProtoLoader::BuildScene() {
  AudioManager::EnsureExists();
  engine::GameObject& canvas = engine::UiFactory::Canvas("Startup Canvas");
  engine::GameObject& titleObject =
      engine::UiFactory::Text("Title", canvas, {0, 60}, {1600, 140}, "", 96, engine::Color::White());
  engine::GameObject& versionObject =
      engine::UiFactory::Text("Version", canvas, {0, -120}, {1600, 80}, "", 48, engine::Color{0.8f, 0.8f, 0.8f, 1});
  // Wrapped over most of the screen's width below the build number, in a warm colour that reads on the dark
  // background; long reasons (a file path, the JSON reader's message) take several lines.
  engine::GameObject& errorObject =
      engine::UiFactory::Text("Error", canvas, {0, -360}, {1700, 320}, "", 40, engine::Color{1.0f, 0.62f, 0.45f, 1});
  auto* errorText = errorObject.GetComponent<engine::Text>();
  errorText->wrap = true;
  errorText->verticalAlignment = engine::TextVerticalAlign::Top;
  // Stays inactive until ShowError turns it on.
  errorObject.SetActive(false);
  engine::GameObject& loader = engine::GameObject::Create("ProtoLoader");
  // The labels are wired before the script wakes, as a scene authored in an editor would have them.
  loader.SetActive(false);
  ProtoLoader& script = loader.AddComponent<ProtoLoader>();
  script.title = titleObject.GetComponent<engine::Text>();
  script.version = versionObject.GetComponent<engine::Text>();
  script.error = errorText;
  loader.SetActive(true);
}

void ProtoLoader::Awake() {
  try {
    const EnvironmentConfiguration& active = EnvironmentConfigurationManager::Instance().ActiveConfiguration();
    // Hiding only deactivates the label objects. LoadAsync still writes their texts later.
    if (active.HideStartupTitle) {
      if (title) title->gameObject().SetActive(false);
      if (version) version->gameObject().SetActive(false);
    }
    ShowLogConsole(!active.HideDebugLog);
  } catch (const std::exception& error) {
    // LoadAsync meets the same error at its first step and stops the start-up there.
    engine::Log::Error("Startup", "{}", error.what());
  }
}

void ProtoLoader::Start() { StartTask(RunAsync()); }

engine::Task<void> ProtoLoader::RunAsync() {
  // The message is copied out because the exception object does not outlive its handler, and the
  // reporting is done after it.
  std::string failure;
  try {
    auto load = LoadAsync();
    co_await std::move(load);
  } catch (const std::exception& stopped) {
    failure = stopped.what();
  }
  if (failure.empty()) co_return;
  engine::Log::Error("Startup", "The start-up stopped: {}", failure);
  ShowError(failure);
}

void ProtoLoader::ShowError(const std::string& reason) {
  // Without a label the reason is still in the log, since RunAsync writes it there first.
  if (!error) return;
  error->SetText("The game could not start.\n" + reason);
  error->gameObject().SetActive(true);
}

// Configures and starts the provider, waits for it within the time limit, then names the user and
// reports app_start. UserId::Initialize must have run before, or the id sent on is the all-zero
// GUID text.
engine::Task<void> ProtoLoader::InitializeAnalyticsAsync() {
  AnalyticsProvider& provider = AnalyticsProvider::Instance();
  provider.Configure(AnalyticsSettingsFor(EnvironmentConfigurationManager::Instance().ActiveConfiguration()));
  provider.Initialize();
  auto waiting = provider.WaitForAnalyticsAsync(AnalyticsWaitMilliseconds);
  // The outcome of the wait is not looked at, so app_start is handed over whether or not analytics
  // became available in time.
  co_await std::move(waiting);
  provider.SetUserId(UserId::Get());
  std::string installer = engine::PlatformInfo::InstallerName();
  // An empty installer name is reported as "unknown", so the field always carries text.
  AppStartPayload payload{installer.empty() ? std::string("unknown") : installer,
                          std::string(engine::ToString(engine::PlatformInfo::GetInstallMode())),
                          engine::PlatformInfo::DeviceUniqueIdentifier()};
  Analytics::Send(ProtoAnalyticsEvents::AppStart, payload);
}

engine::Task<void> ProtoLoader::LoadAsync() {
  engine::Application::Current().SetTargetFrameRate(60);
  // A copy: the sequence holds this configuration to its end.
  EnvironmentConfiguration active = EnvironmentConfigurationManager::Instance().ActiveConfiguration();
  if (!engine::PlatformInfo::IsEditor() && active.EnableAttribution) engine::PlatformInfo::InitializeAttribution();
  // Has to come before the analytics step, which reads the id through UserId::Get.
  UserId::Initialize();

  auto analytics = InitializeAnalyticsAsync();
  // Awaited in line, so the labels and everything after them can be held back by as much as the
  // analytics wait of 4000 ms.
  co_await std::move(analytics);

  if (title) title->SetText(active.DisplayName);
  // Relies on the set that ActiveConfiguration found above still being loaded, as Configurations()
  // gives nullptr without one.
  if (version) version->SetText(std::to_string(EnvironmentConfigurationManager::Instance().Configurations()->BuildCode));

  DebugMenu::Create(!active.HideDebugMenu);

  // Build creates the loader if there is none yet. That happens outside the try, so a failure to
  // create it stops the start-up instead of leading to the local data.
  ProtoDataStartupLoader::Build(active.SheetUrl);
  bool failed = false;
  try {
    auto load = ProtoDataStartupLoader::Instance().LoadAsync();
    co_await std::move(load);
  } catch (const std::exception& error) {
    engine::Log::Error("Startup", "{}", error.what());
    failed = true;
  }
  // Also reached when the load that failed was itself the local one, in the editor or a release
  // build. The document is then read a second time, and an error from this read is not caught here
  // but goes to RunAsync.
  if (failed) {
    engine::Log::Info("Startup", "Loading proto data from resources");
    ProtoDataLoader::Instance().LoadLocalData();
  }

  auto operation =
      engine::SceneManager::LoadSceneAsync(firstSceneOverride.empty() ? active.FirstScene : firstSceneOverride);
  // The lambda captures its own copy of the operation handle and is polled until the scene load
  // reports that it is done.
  auto loaded = engine::Awaiters::Until([operation] { return operation->isDone; });
  co_await loaded;
}

}  // namespace bb
