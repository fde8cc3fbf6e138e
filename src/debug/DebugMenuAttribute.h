#pragma once
// How an entry of the debug menu behaves. Three forms: a command (path, autoClose, autoHierarchyGoUp); a
// switch that cycles through fixed options (path, options); an entry whose choices a generator produces
// (path, generator name, generator arguments).
#include <optional>
#include <string>
#include <vector>

namespace bb {

struct DebugMenuAttribute {
  std::string Path;  // segments separated by "/"; the last one is the entry's label
  bool AutoClose = false;
  bool AutoHierarchyGoUp = false;
  std::vector<std::string> FieldOptions;
  bool GeneratesSelection = false;
  std::string SelectionGeneratorMethodName;
  std::optional<std::vector<std::string>> SelectionGeneratorMethodParameters;

  static DebugMenuAttribute Command(std::string path, bool autoClose = false, bool autoHierarchyGoUp = false) {
    DebugMenuAttribute a;
    a.Path = std::move(path);
    a.AutoClose = autoClose;
    a.AutoHierarchyGoUp = autoHierarchyGoUp;
    return a;
  }
  static DebugMenuAttribute Options(std::string path, std::vector<std::string> options) {
    DebugMenuAttribute a;
    a.Path = std::move(path);
    a.FieldOptions = std::move(options);
    return a;
  }
  static DebugMenuAttribute Generated(std::string path, std::string generator,
                                      std::optional<std::vector<std::string>> arguments = std::nullopt) {
    DebugMenuAttribute a;
    a.Path = std::move(path);
    a.GeneratesSelection = true;
    a.SelectionGeneratorMethodName = std::move(generator);
    a.SelectionGeneratorMethodParameters = std::move(arguments);
    return a;
  }
};

}  // namespace bb
