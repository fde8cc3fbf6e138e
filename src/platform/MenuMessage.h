#pragma once
// A message for the player that the menu shows in its popup the next time it looks (a failed join, a lost
// connection). Setting a new one replaces the old; taking it clears it.
#include <optional>
#include <string>

namespace shooter {

class MenuMessage {
 public:
  static void Set(std::string text) { Pending() = std::move(text); }
  static bool HasPending() { return Pending().has_value(); }
  static std::optional<std::string> Take() {
    auto text = std::move(Pending());
    Pending().reset();
    return text;
  }

 private:
  static std::optional<std::string>& Pending() {
    static std::optional<std::string> pending;
    return pending;
  }
};

}  // namespace shooter
