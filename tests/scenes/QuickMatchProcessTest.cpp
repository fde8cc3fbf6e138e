// The game binary plays a quick match on its own: fast and headless on the short test map it ends by
// itself, prints its one result line, and leaves the profile in the store with the trophies of that rank.
#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
#include "engine/resources/Resources.h"
#include "match/MatchReward.h"
#include "meta/PlayerModel.h"
#include "scenes/QuickMatch.h"
#include "support/ChildProcess.h"

namespace {

using RunResult = testing_support::CommandResult;

// The game with the test's own data folder (inherited), its error output dropped.
RunResult RunGame(const std::string& arguments) {
  const std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>/dev/null";
  return testing_support::RunCommand(command);
}

TEST(QuickMatchProcess, AFastHeadlessQuickMatchEndsOnItsOwnWithItsResultSaved) {
  const RunResult run = RunGame("--fast --headless --quick-match --map QuickRoyale --seed 3");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::smatch found;
  const std::regex line(R"(quick-match: map QuickRoyale rank (\d+) trophies 0 -> (\d+)\n)");
  ASSERT_TRUE(std::regex_search(run.output, found, line)) << run.output;
  const int rank = std::stoi(found[1]);
  const int after = std::stoi(found[2]);

  auto text = engine::Resources::LoadText("ProtoData");
  ASSERT_TRUE(text);
  auto data = bb::ProtoDataLoader::ReadDocument(*text);
  const int gain = bb::TrophyGainFor(*data, 0, rank);
  EXPECT_EQ(after, gain);
  bb::PlayerModel& profile = bb::PlayerModel::Load();
  EXPECT_EQ(profile.Trophies, gain);
  EXPECT_EQ(profile.MatchesPlayed, 1);
  EXPECT_EQ(bb::QuickMatchResultLine("QuickRoyale", rank, 0, after) + "\n", found[0].str());
}

}  // namespace
