#pragma once
// The in-game log console: an ImGui window listing the in-memory log, coloured by level, with a filter per
// level and an automatic scroll to the newest line.
#include <cstdint>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

class ImGuiSystem;

class LogConsole {
 public:
  static constexpr const char* WindowName = "Log console";

  // Registers the console window with the ImGui system; returns its window id.
  static int Install(ImGuiSystem& system, bool shown = false);

  struct Filter {
    bool info = true;
    bool warning = true;
    bool error = true;
  };
  // The entries the console shows for a filter, oldest first.
  static std::vector<LogEntry> Visible(const std::vector<LogEntry>& entries, const Filter& filter);
  static void Draw();
};

}  // namespace engine
