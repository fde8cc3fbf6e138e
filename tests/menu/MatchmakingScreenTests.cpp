// The matchmaking screen's flow from the main menu's play button: the trophy rule, the timed count, the
// creator's start, a second player joining, cancelling while the room fills, and a drop while searching.
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Time.h"

namespace {

using bb::DataCarrier;
using bb::MatchmakingScreen;
using bb::MetaManager;
using menutest::MenuTest;

class MatchmakingTest : public MenuTest {
 protected:
  // In the main menu with that many trophies (threshold 30 in the shipped data).
  void MenuWithTrophies(int trophies) {
    StoreProfile(true, "Jolly Mole", trophies);
    EnterMenu();
    ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  }
  std::string Subtitle() { return Menu().searchingPlayersView->subtitleText->text; }
  // Subtitle changes with the game time they were first seen at, until `done`.
  template <typename Done>
  std::vector<std::pair<float, std::string>> WatchSubtitle(Done done,
                                                           std::initializer_list<nettest::TestClient*> others = {}) {
    std::vector<std::pair<float, std::string>> seen;
    StepUntil(
        [&] {
          if (done()) return true;
          if (MetaManager::Instance() && (seen.empty() || seen.back().second != Subtitle()))
            seen.emplace_back(engine::Time::time(), Subtitle());
          return false;
        },
        others, 20.0);
    return seen;
  }
};

TEST_F(MatchmakingTest, BelowTheThresholdAnOwnRoomFillsWithSevenBotsAtOnce) {
  MenuWithTrophies(10);
  Menu().mainMenuView->PlayClicked();
  EXPECT_TRUE(Shows(Menu().searchingPlayersView));
  EXPECT_EQ(Subtitle(), "Players found 8/8");
  EXPECT_TRUE(Menu().matchmaking->IsGameCreator());
  ASSERT_TRUE(StepUntil([&] { return matchesBuilt_ == 1; }));
  EXPECT_EQ(bb::Connector::instance()->curBots().size(), 7u);
  EXPECT_EQ(*net::Find<bool>(client_.RoomProperties(), "isInMatchmaking"), false);
  EXPECT_EQ(DataCarrier::chosenCharacter, bb::HeroType::ShotGunner) << "the selected hero goes into the match";
}

TEST_F(MatchmakingTest, AtTheThresholdTheOwnRoomStartsWithoutTheWait) {
  MenuWithTrophies(30);
  Menu().mainMenuView->PlayClicked();
  const float pressed = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return matchesBuilt_ == 1; }));
  EXPECT_LT(engine::Time::time() - pressed, 1.0f) << "nobody can join a room of one's own: no count to wait for";
}

TEST_F(MatchmakingTest, AboveTheThresholdTheCountRunsOverTheMatchMakingTimeAndTheCreatorStartsAtItsEnd) {
  MenuWithTrophies(100);
  Menu().mainMenuView->PlayClicked();
  EXPECT_EQ(Subtitle(), "Players found 1/8");
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); })) << "no open room: this client makes one";
  EXPECT_TRUE(Menu().matchmaking->IsGameCreator());
  EXPECT_EQ(*net::Find<bool>(client_.RoomProperties(), "isInMatchmaking"), true);
  const float joined = engine::Time::time();
  // Until the creator asks for the bots (the match itself follows once the server has echoed them).
  const auto seen = WatchSubtitle([&] { return bb::Connector::instance()->startCustomGameNow(); });
  const float started = engine::Time::time();
  std::vector<std::string> texts;
  for (const auto& [at, text] : seen) texts.push_back(text);
  const std::vector<std::string> expected = {"Players found 1/8", "Players found 2/8", "Players found 3/8",
                                             "Players found 4/8", "Players found 5/8", "Players found 6/8",
                                             "Players found 7/8", "Players found 8/8"};
  EXPECT_EQ(texts, expected);
  // "MatchMakingTime" is 8 s: one step a second.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].first - joined, static_cast<float>(i), 0.07f);
  EXPECT_NEAR(started - joined, 7.1f, 0.07f) << "the bots are seated 0.1 s after the count ends";
  ASSERT_TRUE(StepUntil([&] { return matchesBuilt_ == 1; }));
  EXPECT_EQ(bb::Connector::instance()->curBots().size(), 7u);
}

TEST_F(MatchmakingTest, ASecondSearchingPlayerJoinsTheWaitingRoomAndIsStartedByItsCreator) {
  MenuWithTrophies(100);
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  nettest::TestClient other(server_.Port(), "Other");
  ASSERT_TRUE(nettest::ConnectAll({&other}));
  other.client.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(other.client.JoinRandomRoom({{"isInMatchmaking", true}, {"isLive", false}}));
  ASSERT_TRUE(StepUntil([&] { return client_.PlayerCount() == 2; }, {&other}));
  ASSERT_TRUE(StepUntil([&] { return matchesBuilt_ == 1; }, {&other}));
  EXPECT_EQ(bb::Connector::instance()->curBots().size(), 6u) << "one seat is the other player's";
}

TEST_F(MatchmakingTest, CancelWhileTheRoomFillsLeavesCleanlyAndTheNextSearchIsNotTheCreator) {
  MenuWithTrophies(100);
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  nettest::TestClient other(server_.Port(), "Other");
  ASSERT_TRUE(nettest::ConnectAll({&other}));
  ASSERT_TRUE(other.client.JoinRandomRoom({{"isInMatchmaking", true}, {"isLive", false}}));
  ASSERT_TRUE(StepUntil([&] { return client_.PlayerCount() == 2; }, {&other}));
  StepFor(200, {&other});  // part of the count

  Menu().searchingPlayersView->CancelClicked();
  EXPECT_EQ(Subtitle(), MatchmakingScreen::CancellingText);
  EXPECT_TRUE(Shows(Menu().searchingPlayersView)) << "up until the leave is done";
  ASSERT_TRUE(StepUntil([&] { return !Shows(Menu().searchingPlayersView); }, {&other}));
  EXPECT_FALSE(client_.InRoom());
  EXPECT_EQ(client_.State(), net::ClientState::ConnectedToMaster);
  EXPECT_TRUE(MainMenuUp());
  EXPECT_FALSE(Shows(Menu().loadingView)) << "the leave is no lost connection";
  EXPECT_FALSE(bb::Connector::instance()->startCustomGameNow());
  StepFor(600, {&other});
  EXPECT_EQ(matchesBuilt_, 0) << "the cancelled count never starts a match";
  EXPECT_FALSE(client_.InRoom());

  // The other player now holds the room alone; this search finds it and waits for its creator.
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }, {&other}));
  EXPECT_EQ(client_.PlayerCount(), 2);
  EXPECT_FALSE(Menu().matchmaking->IsGameCreator()) << "joined, not created";
  // The creator goes: at the next step of the count this client leaves and searches again.
  other.client.LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return !client_.InRoom() || client_.PlayerCount() == 1; }, {&other}));
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom() && Menu().matchmaking->IsGameCreator(); }, {&other}))
      << "alone in the room: leave, search again, make a room";
}

TEST_F(MatchmakingTest, ADropWhileSearchingHidesTheScreenAndTheMenuComesBackAfterReconnecting) {
  MenuWithTrophies(100);
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  StepFor(120);
  client_.Disconnect();
  ASSERT_TRUE(StepUntil([&] { return !Shows(Menu().searchingPlayersView); }));
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().loadingView); })) << "the watchdog takes over";
  EXPECT_FALSE(Shows(Menu().errorPopup));
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp() && client_.IsConnectedAndReady(); }));
  EXPECT_EQ(matchesBuilt_, 0);
  EXPECT_EQ(Menu().matchmaking->CurrentMode(), MatchmakingScreen::Mode::Idle);
}

TEST_F(MatchmakingTest, TwentyFiveSecondsWithoutAStartRaiseTheReloadingPopup) {
  MenuWithTrophies(100);
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  // Keep this client from ever seeing progress: it is in a room of its own whose count we stop.
  Menu().matchmaking->StopAllTasks();
  StepFor(60 * 26);
  ASSERT_TRUE(Shows(Menu().errorPopup));
  EXPECT_EQ(Menu().errorPopup->titleText->text, MetaManager::ConnectionErrorTitle);
  Menu().errorPopup->Close();
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2; }));
}

}  // namespace
