/*
 * Sends each line to a stderr logger, which can be switched off, and to a bounded queue in memory.
 * One mutex guards the queue and its sequence counter, and readers get copies, so they can go
 * through a result while other threads keep writing.
 */
#include "engine/log/Log.h"

#include <atomic>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct MemoryLog {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  std::uint64_t nextSequence = 1;
};

MemoryLog& Memory() {
  static MemoryLog memory;
  return memory;
}

// Relaxed access is enough because the flag guards no other data.
std::atomic<bool> consoleOutput{true};

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto created = std::make_shared<spdlog::logger>("burrowbrawl", sink);
    created->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    created->set_level(spdlog::level::info);
    return created;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view module, std::string_view text) {
  if (consoleOutput.load(std::memory_order_relaxed)) {
    Console().log(ToSpdlog(level), "[{}] {}", module, text);
  }
  MemoryLog& memory = Memory();
  std::lock_guard lock(memory.mutex);
  // The number is taken under the lock, so queue order and sequence order agree.
  memory.entries.push_back(LogEntry{level, std::string(module), std::string(text), memory.nextSequence++});
  // One entry in and at most one out keeps the limit: the 4097th drops the oldest.
  if (memory.entries.size() > Capacity) memory.entries.pop_front();
}

// Sequences start at 1, so 0 lets every stored entry through.
std::vector<LogEntry> Log::Snapshot() { return Since(0); }

std::vector<LogEntry> Log::Since(std::uint64_t after) {
  MemoryLog& memory = Memory();
  std::lock_guard lock(memory.mutex);
  std::vector<LogEntry> result;
  for (const LogEntry& entry : memory.entries) {
    if (entry.sequence > after) result.push_back(entry);
  }
  return result;
}

void Log::ClearMemory() {
  MemoryLog& memory = Memory();
  std::lock_guard lock(memory.mutex);
  // nextSequence is left alone, so a reader that remembers its last number still gets later
  // entries from Since.
  memory.entries.clear();
}

void Log::SetConsoleOutput(bool on) { consoleOutput.store(on, std::memory_order_relaxed); }

}  // namespace engine
