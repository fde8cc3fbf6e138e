// The room server dies (SIGKILL) while two game processes play a match on it: each game sees the
// connection go, leaves the match for the menu, which shows its popup, says so in one line and ends with
// the lost-room exit code; each profile store opens cleanly afterwards and holds the match as played.
#include <signal.h>

#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "GameProcesses.h"
#include "meta/MetaManager.h"
#include "scenes/QuickMatch.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr auto GameTimeout = 900s;

TEST(ServerLost, KillingTheServerMidMatchSendsEveryGameBackToTheMenuWithItsProfileWhole) {
  testing_support::TempDir work("e2e-lost");
  const int trophies = e2e::MatchmakingThreshold() + 10;
  const std::vector<std::string> names{"first", "second"};
  for (const auto& name : names) e2e::StoreProfile(work.Path() / name, trophies);

  auto server =
      std::make_unique<testing_support::RoomServerProcess>(BB_ROOMSERVER_PATH, work.Path(), e2e::FastGameServerArgs());
  ASSERT_GT(server->Port(), 0) << server->process().Tail();
  std::map<std::string, std::unique_ptr<ChildProcess>> games;
  games["first"] = e2e::StartQuickMatch("first", work.Path() / "first", work.Path(), server->Address(), 2, 21);
  ASSERT_TRUE(server->process().WaitForErrors(std::regex("room .* as actor 1\n"), GameTimeout))
      << server->process().Tail() << games["first"]->Tail();
  games["second"] = e2e::StartQuickMatch("second", work.Path() / "second", work.Path(), server->Address(), 2, 22);

  // Both have built the match's map and play a moment (a match lasts far longer) ...
  for (const auto& name : names) {
    ASSERT_TRUE(games[name]->WaitForErrors(std::regex(R"(\[Map\] built 'QuickRoyale')"), GameTimeout))
        << games[name]->Tail();
  }
  std::this_thread::sleep_for(2s);
  // ... when the server goes without a word.
  server->process().Signal(SIGKILL);
  EXPECT_EQ(server->process().Wait(60s), 128 + SIGKILL);

  for (const auto& name : names) {
    ChildProcess& game = *games[name];
    EXPECT_EQ(game.Wait(GameTimeout), bb::LostRoomExitCode) << game.Tail();
    const std::string output = game.Output();
    EXPECT_NE(output.find("quick-match: lost the room during the match: back in the menu with \"" +
                          std::string(bb::MetaManager::DisconnectedMessage) + "\""),
              std::string::npos)
        << game.Tail();
    EXPECT_NE(game.Errors().find("loading scene 'MainMenu'"), std::string::npos) << game.Tail();
    EXPECT_EQ(game.Errors().find("AddressSanitizer"), std::string::npos) << game.Tail();

    // The store opens as it was last saved: the match counted at its start, trophies only for a rank
    // decided before the server went.
    const e2e::StoredProfile stored = e2e::ReadProfile(work.Path() / name);
    EXPECT_TRUE(stored.found) << name;
    EXPECT_TRUE(stored.tutorialDone) << name;
    EXPECT_EQ(stored.matchesPlayed, 1) << name;
    const auto rank = e2e::FindRankLine(output);
    EXPECT_EQ(stored.trophies, rank ? rank->after : trophies) << name;
  }
}

// The server goes while a game waits in its matchmaking room for another player: the game searches again
// through the reconnection loop, and with no server coming back it gives up and ends with the lost-room
// exit code instead of waiting forever.
TEST(ServerLost, KillingTheServerBeforeTheMatchEndsTheWaitingGame) {
  testing_support::TempDir work("e2e-lost-early");
  e2e::StoreProfile(work.Path() / "alone", e2e::MatchmakingThreshold() + 10);
  auto server =
      std::make_unique<testing_support::RoomServerProcess>(BB_ROOMSERVER_PATH, work.Path(), e2e::FastGameServerArgs());
  ASSERT_GT(server->Port(), 0) << server->process().Tail();
  auto game = e2e::StartQuickMatch("alone", work.Path() / "alone", work.Path(), server->Address(), 2, 23);
  ASSERT_TRUE(server->process().WaitForErrors(std::regex("room .* as actor 1\n"), GameTimeout))
      << server->process().Tail() << game->Tail();
  server->process().Signal(SIGKILL);
  EXPECT_EQ(server->process().Wait(60s), 128 + SIGKILL);

  EXPECT_EQ(game->Wait(120s), bb::LostRoomExitCode) << game->Tail();
  EXPECT_NE(game->Output().find("quick-match: lost the room before the match: \"Check your internet connection.\""),
            std::string::npos)
      << game->Tail();
  EXPECT_EQ(game->Errors().find("loading scene 'Match"), std::string::npos) << "no match was played";
  EXPECT_EQ(game->Errors().find("AddressSanitizer"), std::string::npos) << game->Tail();
}

}  // namespace
