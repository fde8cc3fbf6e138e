/*
 * Answers questions about the installation from three sources: an editor flag set at run time, a
 * comparison of the resource root with the source tree, and an id kept in PlayerPrefs.
 */
#include "engine/platform_info/PlatformInfo.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform_info/Guid.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "SourceDir.h"

namespace engine {
namespace {

// Atomic, so the flag can be set and read from different threads without a lock.
std::atomic<bool> runningInEditor{false};

bool RunsFromSourceTree() {
  std::error_code error;
  // Canonical forms make different spellings of one directory compare equal, and the error_code
  // overloads report file system errors without throwing.
  auto sourceAssets = std::filesystem::weakly_canonical(std::filesystem::path(build::SourceDir) / "assets", error);
  auto root = std::filesystem::weakly_canonical(Resources::Root(), error);
  return !error && sourceAssets == root;
}

}  // namespace

std::string_view ToString(InstallMode mode) {
  switch (mode) {
    case InstallMode::Store: return "Store";
    case InstallMode::DeveloperBuild: return "DeveloperBuild";
    case InstallMode::Adhoc: return "Adhoc";
    case InstallMode::Enterprise: return "Enterprise";
    case InstallMode::Editor: return "Editor";
    case InstallMode::Unknown: break;
  }
  return "Unknown";
}

std::string PlatformInfo::InstallerName() { return {}; }

InstallMode PlatformInfo::GetInstallMode() {
  // The editor flag wins, even when the run also comes from the source tree.
  if (IsEditor()) return InstallMode::Editor;
  return RunsFromSourceTree() ? InstallMode::DeveloperBuild : InstallMode::Unknown;
}

std::string PlatformInfo::DeviceUniqueIdentifier() {
  std::string id = PlayerPrefs::GetString(DeviceIdKey);
  // An empty stored value counts as no id yet.
  if (!id.empty()) return id;
  id = NewGuidText();
  // Removing the four hyphens turns the 36 characters into 32 digits. The id is saved before it is
  // returned, so later calls find the same one.
  std::erase(id, '-');
  PlayerPrefs::SetString(DeviceIdKey, id);
  PlayerPrefs::Save();
  return id;
}

void PlatformInfo::InitializeAttribution() {
  Log::Info("Attribution", "no install-attribution service on this platform; nothing to start");
}

void PlatformInfo::SetRunningInEditor(bool inEditor) { runningInEditor = inEditor; }
bool PlatformInfo::IsEditor() { return runningInEditor; }

}  // namespace engine
