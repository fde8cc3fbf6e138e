#pragma once
// The game's log: three levels, every line with a module prefix ("[Store] opened ..."), written through
// spdlog to the terminal and kept in memory for the in-game console. Safe to call from any thread.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string module;
  std::string text;
  std::uint64_t sequence;  // ascending over the whole run, so a console can show only what is new
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view module, std::string_view text);

  template <typename... Args>
  static void Info(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, module, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, module, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(std::string_view module, fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, module, fmt::format(format, std::forward<Args>(args)...));
  }

  // The newest entries kept in memory (at most Capacity), oldest first.
  static std::vector<LogEntry> Snapshot();
  // Entries with a sequence number above `after`, oldest first.
  static std::vector<LogEntry> Since(std::uint64_t after);
  static void ClearMemory();
  // Turns the terminal output off or on (benchmarks and noisy tests); the memory log always records.
  static void SetConsoleOutput(bool on);

  static constexpr std::size_t Capacity = 4096;
};

std::string_view ToString(LogLevel level);

}  // namespace engine
