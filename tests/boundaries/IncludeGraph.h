#pragma once
// Reads the #include lines of a source tree and checks them against written-down layering rules (the
// format is described at the top of IncludeRules.txt).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace boundaries {

struct Include {
  std::string name;      // as written between the quotes or brackets
  std::string resolved;  // the tree's file it names, from the top of the tree; empty for an outside header
  int line = 0;
};

// Every .h and .cpp under `folders` (paths from `root`) with its includes. A name is looked up beside the
// including file (quoted includes only) and then under `root`/src.
std::map<std::string, std::vector<Include>> ReadIncludes(const std::filesystem::path& root,
                                                         const std::vector<std::string>& folders);

struct Rules {
  struct Layer {
    std::string name;
    std::vector<std::string> units;
    std::vector<std::string> uses;  // the other layers its files may include
    bool open = false;              // whether its units may include each other
  };
  struct Exception {
    std::string file, include, reason;
  };
  std::vector<Layer> layers;
  std::vector<std::string> serverRoots, serverReach, banned;
  std::vector<Exception> exceptions;
};

// Parses the rules text; throws std::runtime_error naming the line of anything it does not understand.
Rules ParseRules(const std::string& text);

// One line per include that breaks the rules ("src/a.h:3 includes ...: why"), empty when all is well.
std::vector<std::string> Check(const Rules& rules, const std::map<std::string, std::vector<Include>>& includes);

}  // namespace boundaries
