#pragma once
#include <string_view>

namespace engine {

// A switch kept in PlayerPrefs as an int: 1 for true, 0 for false.
class PlayerPrefsBool {
 public:
  // True when the key holds an int above 0; `defaultValue` when the key is absent.
  static bool Get(std::string_view key, bool defaultValue);
  static void Set(std::string_view key, bool value);
};

}  // namespace engine
