// Three game processes search for a match on one standalone room server, with profiles past the
// matchmaking threshold: the first finds no open room and makes one, the other two join it by random
// search, the creator seats five bots, and the three play the match to its end.
#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "GameProcesses.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

// Whole matches of ASan builds on a loaded machine: waits are long, and never part of what is checked.
constexpr auto GameTimeout = 900s;

TEST(ThreeGames, MeetInOneMatchmakingRoomWithFiveBotsAndAgreeOnTheOutcome) {
  testing_support::TempDir work("e2e-three");
  const int trophies = e2e::MatchmakingThreshold() + 10;
  const std::vector<std::string> names{"first", "second", "third"};
  for (const auto& name : names) e2e::StoreProfile(work.Path() / name, trophies);

  testing_support::RoomServerProcess server(BB_ROOMSERVER_PATH, work.Path(), e2e::FastGameServerArgs());
  ASSERT_GT(server.Port(), 0) << server.process().Tail();

  std::map<std::string, std::unique_ptr<ChildProcess>> games;
  games["first"] = e2e::StartQuickMatch("first", work.Path() / "first", work.Path(), server.Address(), 3, 11);
  // The first game's room is open on the server before the others search, so they find it.
  const auto created = server.process().WaitForErrors(std::regex(R"re(room "([^"]+)" as actor 1\n)re"), GameTimeout);
  ASSERT_TRUE(created) << server.process().Tail() << games["first"]->Tail();
  const std::string room = (*created)[1];
  games["second"] = e2e::StartQuickMatch("second", work.Path() / "second", work.Path(), server.Address(), 3, 12);
  games["third"] = e2e::StartQuickMatch("third", work.Path() / "third", work.Path(), server.Address(), 3, 13);

  std::map<std::string, e2e::RankLine> ranks;
  std::map<std::string, e2e::RankingsLine> outcomes;
  for (const auto& name : names) {
    ChildProcess& game = *games[name];
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(GameTimeout), 0) << game.Tail() << server.process().Tail();
    const std::string output = game.Output();
    auto rank = e2e::FindRankLine(output);
    auto outcome = e2e::FindRankingsLine(output);
    ASSERT_TRUE(rank && outcome) << game.Tail();
    ranks[name] = *rank;
    outcomes[name] = *outcome;
  }

  const std::string serverLog = server.process().Errors();
  for (int actor = 1; actor <= 3; ++actor) {
    EXPECT_NE(serverLog.find("room \"" + room + "\" as actor " + std::to_string(actor)), std::string::npos)
        << serverLog;
  }

  // One match: the same eight players everywhere, three humans (actors 1 to 3) and five bots.
  const std::vector<int>& players = outcomes["first"].players;
  ASSERT_EQ(players.size(), 8u);
  EXPECT_EQ(std::count_if(players.begin(), players.end(), [](int id) { return id >= 1 && id <= 3; }), 3);
  for (const auto& name : names) {
    EXPECT_EQ(outcomes[name].players, players) << name;
    EXPECT_EQ(outcomes[name].rankings, outcomes["first"].rankings) << name;
  }
  // The master publishes the rankings when a human still stands at the end; they rank all eight.
  if (const std::vector<int>& rankings = outcomes["first"].rankings; !rankings.empty()) {
    std::vector<int> sorted = rankings;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, players);
  }

  // Each profile holds its own result: one match played and the trophies of its own rank.
  for (const auto& name : names) {
    const e2e::RankLine& rank = ranks[name];
    EXPECT_GE(rank.rank, 1);
    EXPECT_LE(rank.rank, 8);
    EXPECT_EQ(rank.before, trophies);
    EXPECT_EQ(rank.after, trophies + e2e::TrophyGain(trophies, rank.rank)) << name;
    const e2e::StoredProfile stored = e2e::ReadProfile(work.Path() / name);
    EXPECT_TRUE(stored.found) << name;
    EXPECT_TRUE(stored.tutorialDone) << name;
    EXPECT_EQ(stored.trophies, rank.after) << name;
    EXPECT_EQ(stored.matchesPlayed, 1) << name;
  }
}

}  // namespace
