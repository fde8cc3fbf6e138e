/*
 * Maps resource names to files below one root folder and reads them. Exists and LoadText both go
 * through PathOf, which asks Root each time, so a changed root takes effect at the next call. The
 * mutex guards the override, the only state kept here.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <unistd.h>
#include "SourceDir.h"

namespace engine {
namespace {

std::mutex rootMutex;
std::filesystem::path overriddenRoot;

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read the path is empty, and the installed folder then becomes relative
  // to the working directory.
  return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DefaultRoot() {
  // A variable set to an empty string counts as unset; any other value is used without checking
  // that the folder exists.
  if (const char* setting = std::getenv("BURROW_ASSETS_DIR"); setting && *setting) return setting;
  std::error_code error;
  std::filesystem::path sourceAssets = std::filesystem::path(build::SourceDir) / "assets";
  if (std::filesystem::is_directory(sourceAssets, error)) return sourceAssets;
  return ExecutableFolder().parent_path() / "share" / "burrowbrawl" / "assets";
}

}  // namespace

std::filesystem::path Resources::Root() {
  std::lock_guard lock(rootMutex);
  return overriddenRoot.empty() ? DefaultRoot() : overriddenRoot;
}

void Resources::SetRoot(const std::filesystem::path& root) {
  std::lock_guard lock(rootMutex);
  overriddenRoot = root;
}

std::filesystem::path Resources::PathOf(std::string_view name) {
  std::filesystem::path relative{std::string(name)};
  // Either a folder or an extension keeps the name as it is, so "icon.png" lies directly below the
  // root.
  if (!relative.has_parent_path() && !relative.has_extension()) {
    relative = std::filesystem::path("data") / (std::string(name) + ".json");
  }
  return Root() / relative;
}

bool Resources::Exists(std::string_view name) {
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(name), error);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::ifstream file(PathOf(name), std::ios::binary);
  if (!file) return std::nullopt;
  // An empty file gives an empty string, not an absent result.
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

}  // namespace engine
