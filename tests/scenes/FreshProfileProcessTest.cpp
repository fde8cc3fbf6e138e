// A new player's first session, played by the game binary itself: `--fast --headless --autoplay` on an
// empty data folder goes from the start-up into the tutorial (the pilot plays it to its end), back to the
// menu, which names the player and plays matches, and claims on the trophy road once a milestone is
// reached. What it leaves in the store and the analytics file says so, and a second session on another
// empty folder repeats it exactly.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "meta/PlayerModel.h"
#include "support/TempDir.h"
#include "support/ChildProcess.h"

namespace {

using RunResult = testing_support::CommandResult;

// The game on the data folder `data`; its log lines come with the output.
RunResult RunGame(const std::string& arguments, const std::filesystem::path& data) {
  const std::string command =
      "BURROW_DATA_DIR='" + data.string() + "' " + std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  return testing_support::RunCommand(command);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The lines a run's output would show again on another run: the time stamps cut off and the line that names
// the data folder left out.
std::vector<std::string> RepeatableLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find("[Store] Opened") != std::string::npos) continue;
    const bool stamped = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
    lines.push_back(stamped ? line.substr(std::min(line.find(' '), line.size())) : line);
  }
  return lines;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// On this seed the pilot ends the tutorial within about a minute of game time, the first match after it is
// under way by frame 5000, and a milestone is claimed by frame 8000.
constexpr const char* Session = "--fast --headless --autoplay --map QuickRoyale --seed 7";

// Two first sessions on two empty data folders, stopped in the match that follows the tutorial, are the
// same run: the same log lines in the same order (the tutorial's end, the naming, the room) and the same
// terrain and character positions at the last frame.
TEST(FreshProfileProcess, TwoFirstSessionsWithTheSameSeedRepeatThroughTheTutorialIntoTheNextMatch) {
  testing_support::TempDir first("bb-fresh-a"), second("bb-fresh-b");
  const std::string arguments = std::string(Session) + " --frames 5000 --digest";
  const RunResult a = RunGame(arguments, first.Path());
  const RunResult b = RunGame(arguments, second.Path());
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  ASSERT_EQ(Count(a.output, "[Tutorial] the tutorial runs on"), 1) << a.output;
  ASSERT_GE(Count(a.output, "loading scene 'Match'"), 2) << "stopped in a match after the tutorial\n" << a.output;
  ASSERT_GE(Count(a.output, "digest player"), 2) << a.output;
  EXPECT_EQ(RepeatableLines(a.output), RepeatableLines(b.output));
}

TEST(FreshProfileProcess, TheAutoplayedFirstSessionFinishesTheTutorialPlaysAndClaimsOnTheTrophyRoad) {
  const RunResult run = RunGame(std::string(Session) + " --frames 8000", testing_support::DataDir());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 4000));

  bb::PlayerModel& profile = bb::PlayerModel::Load();
  EXPECT_TRUE(profile.TutorialDone) << "saved as done";
  EXPECT_EQ(Count(run.output, "[Tutorial] the tutorial runs on"), 1) << "the tutorial is played once";
  EXPECT_EQ(Count(run.output, "the match ended in step"), 0) << "and to its end";
  const std::string events = Read(testing_support::DataDir() / "analytics.jsonl");
  EXPECT_EQ(Count(events, "\"name\":\"tutorial_complete\""), 1) << events;
  EXPECT_TRUE(profile.PlayerName.has_value()) << "the menu named the player after the tutorial";
  EXPECT_GE(profile.MatchesPlayed, 2) << "the tutorial and at least one match";
  EXPECT_GE(Count(events, "\"name\":\"match_result\""), 1) << "a match played to a result";
  EXPECT_FALSE(profile.CollectedTrophyRoadMilestones.empty()) << "the first milestone was claimed";
  EXPECT_GE(Count(run.output, "autoplay: claimed a trophy-road milestone"), 1);
}

}  // namespace
