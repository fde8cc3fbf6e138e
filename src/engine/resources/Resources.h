#pragma once
// Packaged assets by name. "ProtoData" is assets/data/ProtoData.json, "Maps" assets/data/Maps.json; a name
// with a folder or an extension ("maps/Tutorial.tmj", "sprites/hero.png") is a path below assets/.
// The assets folder is, in order: the BURROW_ASSETS_DIR setting, the source tree's assets/ in a build-tree
// run, the installed data folder (<prefix>/share/burrowbrawl/assets next to the executable's bin/).
// A missing resource is an absent result, never a crash.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // The file a resource name stands for, whether or not it exists.
  static std::filesystem::path PathOf(std::string_view name);
  static std::optional<std::string> LoadText(std::string_view name);
  static bool Exists(std::string_view name);

  static std::filesystem::path Root();
  // Points the assets folder somewhere else (tests); an empty path goes back to the default search.
  static void SetRoot(const std::filesystem::path& root);
};

}  // namespace engine
