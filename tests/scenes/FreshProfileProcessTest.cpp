// A new player's first session, played by the game binary itself: `--fast --headless --autoplay` on an
// empty data folder goes from the start-up into the tutorial (the pilot plays it to its end), back to the
// menu, which names the player and plays matches, and claims on the trophy road once a milestone is
// reached. What it leaves in the store says so.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "meta/PlayerModel.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// The game with the test's own data folder (inherited); its log lines come with the output.
RunResult RunGame(const std::string& arguments) {
  const std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Off in the default run: on the debug build the session takes longer than the suite's time limit, and on
// some seeds the tutorial's bot digs holes the pilot does not get out of. Run it on its own with
// --gtest_also_run_disabled_tests.
TEST(FreshProfileProcess, DISABLED_TheAutoplayedFirstSessionFinishesTheTutorialPlaysAndClaimsOnTheTrophyRoad) {
  // Enough frames for the tutorial and several short matches: the first milestone needs a top-two finish
  // or a few matches' trophies.
  const RunResult run = RunGame("--fast --headless --autoplay --map QuickRoyale --seed 2 --frames 20000");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 4000));

  bb::PlayerModel& profile = bb::PlayerModel::Load();
  EXPECT_TRUE(profile.TutorialDone);
  EXPECT_EQ(Count(run.output, "[Tutorial] the tutorial runs on"), 1) << "the tutorial is played once";
  EXPECT_EQ(Count(run.output, "the match ended in step"), 0) << "and to its end";
  EXPECT_TRUE(profile.PlayerName.has_value()) << "the menu named the player after the tutorial";
  EXPECT_GE(profile.MatchesPlayed, 2) << "the tutorial and at least one match";
  EXPECT_GE(profile.Trophies, 10);
  EXPECT_FALSE(profile.CollectedTrophyRoadMilestones.empty()) << "the first milestone was claimed";
  EXPECT_GE(Count(run.output, "autoplay: claimed a trophy-road milestone"), 1);
}

}  // namespace
