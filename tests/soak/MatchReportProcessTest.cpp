// The game's --match-report line, as the soak run reads it: one line for the match a quick match plays,
// agreeing with the quick match's own result line and with the profile it saved.
#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "SoakChecks.h"
#include "support/TempDir.h"

namespace {

// Returns what the game wrote to standard output, with standard error discarded. If the pipe
// cannot be opened, exitCode keeps the caller's value, which is why the test starts it at -1.
std::string RunGame(const std::string& arguments, int& exitCode) {
  const std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A game killed by a signal has no exit code and is reported as -1.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST(MatchReportProcess, AQuickMatchPrintsOneReportThatItsStoreBearsOut) {
  int exitCode = -1;
  const std::string output =
      RunGame("--fast --headless --quick-match --map QuickRoyale --seed 5 --match-report", exitCode);
  ASSERT_EQ(exitCode, 0) << output;
  std::smatch quick;
  // The literal 0 demands a profile that starts without trophies.
  ASSERT_TRUE(std::regex_search(output, quick, std::regex(R"(quick-match: map \S+ rank (\d+) trophies 0 -> (\d+))")))
      << output;
  // The pattern stops at the line's end, so each report line is one match. It needs a name because
  // the iterators keep a pointer to it.
  const std::regex reportLine(R"(match-report:[^\n]*)");
  const auto begin = std::sregex_iterator(output.begin(), output.end(), reportLine);
  ASSERT_EQ(std::distance(begin, std::sregex_iterator()), 1) << output;
  const auto report = soak::ParseMatchReport(begin->str());
  ASSERT_TRUE(report) << begin->str();
  EXPECT_EQ(report->rank, std::stoi(quick[1]));
  EXPECT_EQ(report->trophies, std::stoi(quick[2]));
  EXPECT_EQ(report->played, 1);
  EXPECT_NE(report->room, "-");
  EXPECT_GT(report->cuts, 0) << "a whole match digs and shoots the terrain";
  EXPECT_EQ(report->terrain.size(), 16u);
  EXPECT_EQ(soak::CheckProfile(soak::ReadStoredProfile(testing_support::DataDir().string()), *report, 0), "");
}

}  // namespace
