// botmatch: unattended matches of eight bots, one line each as it ends, then a summary with the speed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "BotMatchOptions.h"
#include "BotMatchReport.h"
#include "BotMatchRunner.h"
#include "engine/log/Log.h"
#include "engine/terrain/DestructibleTerrain.h"

namespace {

// User plus system time of the whole process, all threads included. The value counts from process
// start, so callers take the difference of two readings.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A folder of its own for the run's profile stores, removed at the end: the player's profile is never
// read or touched.
std::filesystem::path MakeRunFolder() {
  // mkdtemp replaces the X's in place, so the path must sit in a writable string, which then holds
  // the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "botmatch-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the folder or a match fails, and 0 otherwise.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = bb::ParseBotMatchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "botmatch: %s\n\n%s", error.c_str(), bb::BotMatchUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(bb::BotMatchUsage().c_str(), stdout);
    return 0;
  }
  engine::Log::SetConsoleOutput(options->verbose);
  std::filesystem::path folder;
  try {
    folder = MakeRunFolder();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "botmatch: %s\n", e.what());
    return 1;
  }
  bb::RegisterBotMatchScenes();
  // Every match builds the same map: its picture is decoded once.
  engine::DestructibleTerrain::KeepLastDecodedImage(true);
  std::vector<bb::BotMatchResult> results;
  bb::PhaseTotals phases;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  int code = 0;
  try {
    for (int i = 0; i < options->matches; ++i) {
      // A subfolder for each match keeps one match's profile store from reaching the next.
      results.push_back(bb::RunBotMatch(*options, i, folder / ("match-" + std::to_string(i + 1)), phases));
      std::printf("%s\n", bb::BotMatchLine(results.back()).c_str());
      // Without the flush, lines sent to a pipe or a file would wait in the buffer instead of
      // appearing as each match ends.
      std::fflush(stdout);
      // An empty ranking means there was nothing to rank. The run stops here since later matches
      // would use the same map; a match that merely hit its time limit has a ranking and lets the
      // run go on.
      if (results.back().ranking.empty()) {
        std::fprintf(stderr, "botmatch: match %d did not start (is '%s' a map? --verbose shows the log)\n", i + 1,
                     options->map.c_str());
        code = 1;
        break;
      }
    }
  } catch (const std::exception& e) {
    // Results gathered before the exception stay in the vector, so the summary below still covers
    // them and the folder is still removed.
    std::fprintf(stderr, "botmatch: %s\n", e.what());
    code = 1;
  }
  bb::BotMatchSpeed speed;
  speed.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  speed.cpuSeconds = CpuSeconds() - cpuStart;
  std::fputs(bb::BotMatchSummary(results, speed).c_str(), stdout);
  double matchSeconds = 0;
  for (const bb::BotMatchResult& r : results) matchSeconds += r.matchSeconds;
  std::printf("%s\n", bb::PhaseLine(phases, static_cast<int>(results.size()), matchSeconds).c_str());
  std::error_code ignored;
  // The error_code overload reports failure without throwing, so leftover files don't change the
  // exit code.
  std::filesystem::remove_all(folder, ignored);
  return code;
}
