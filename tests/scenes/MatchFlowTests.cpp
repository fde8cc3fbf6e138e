// The match flow with every client's controller in one scene on the in-process room server: countdown,
// spawn points, ranks at death and from the rankings, leaving and master switches.
#include <algorithm>
#include <cmath>
#include <set>

#include "MatchFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameMapLoader.h"
#include "match/MatchReward.h"

namespace {

using bb::GameManager;

class MatchFlowTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    StartServer();
  }
  // One human and `bots` bots on `map`, the match controller started.
  GameManager& Solo(const std::string& map, int bots) {
    Side& host = AddSide("Host");
    Enter(host, map);
    if (bots > 0) SeatBots(host, bots);
    GameManager& manager = StartMatch(host);
    EXPECT_TRUE(StepUntil([&] {
      return manager.CurrentMap() != nullptr &&
             manager.PlayerControllers().size() == static_cast<std::size_t>(bots + 1);
    }));
    return manager;
  }
};

// The master's readiness checks run 1 s after its start and every 0.5 s: with players ready 0, 0.4 and
// 0.9 s after the master, the countdown end it writes is the time of the first check that saw all three
// ready plus the preparation time, and every client starts the match clock from the same values.
TEST_F(MatchFlowTest, TheCountdownEndsPreparationTimeAfterTheMasterCheckThatSawEveryoneReady) {
  Side& a = AddSide("A");
  Side& b = AddSide("B");
  Side& c = AddSide("C");
  for (Side* side : {&a, &b, &c}) Enter(*side, "QuickRoyale");
  const double t0 = RoomTime(a);
  std::vector<double> readyAt;
  for (const auto& entry : {std::pair{&a, 0.0}, std::pair{&b, 0.4}, std::pair{&c, 0.9}}) {
    const double due = t0 + entry.second;
    ASSERT_TRUE(StepUntil([&] { return RoomTime(a) >= due; }));
    StartMatch(*entry.first);
    app->Step();  // its Start: the readiness marker goes to 0
    readyAt.push_back(RoomTime(a));
  }
  ASSERT_TRUE(StepUntil([&] { return c.manager->CountdownStarted(); }));
  const double startsIn = a.manager->GameStartsIn();
  const double check = startsIn - a.manager->preparationTime;
  EXPECT_EQ(a.manager->preparationTime, 3);
  EXPECT_GE(check, readyAt.back());
  EXPECT_LT(check, readyAt.back() + 0.5 + 0.05) << "the first check after the last player was ready";
  for (Side* side : {&b, &c}) EXPECT_DOUBLE_EQ(side->manager->GameStartsIn(), startsIn);
  EXPECT_FALSE(a.manager->GameStarted());

  ASSERT_TRUE(
      StepUntil([&] { return a.manager->GameStarted() && b.manager->GameStarted() && c.manager->GameStarted(); }));
  for (Side* side : {&a, &b, &c}) {
    EXPECT_GE(RoomTime(*side), startsIn);
    EXPECT_LT(side->manager->TimeElapsed(), 0.2) << "the match clock started as the countdown ran out";
  }
}

// The tutorial has no countdown, puts the player on spawn point 0 and the bot on point 1, and never ends
// through the end test, not even when the bot dies.
TEST_F(MatchFlowTest, TheTutorialStartsAtOnceOnPointsZeroAndOneAndNeverEndsByItself) {
  GameManager& manager = Solo("Tutorial", 1);
  EXPECT_EQ(manager.preparationTime, 0);
  const auto& points = manager.CurrentMap()->playerSpawnPoints;
  ASSERT_GE(points.size(), 2u);
  bb::MatchCharacter* human = Living(*sides[0], false).at(0);
  bb::MatchCharacter* bot = Living(*sides[0], true).at(0);
  EXPECT_FLOAT_EQ(human->transform().position().x, points[0].x);
  EXPECT_FLOAT_EQ(bot->transform().position().x, points[1].x);

  ASSERT_TRUE(StepUntil([&] { return manager.GameStarted(); }));
  EXPECT_LE(manager.GameStartsIn() - manager.CurrentMap()->gameLength, manager.GameStartsIn());
  bot->Die(bot->PlayerId());
  StepFor(60 * (manager.CurrentMap()->gameLength + 5));
  EXPECT_TRUE(manager.PlayerRankings().empty());
  EXPECT_FALSE(manager.IsGameOver());
  EXPECT_EQ(bb::DataCarrier::matchPosition, -1);
}

// One human and seven bots: the seven bots are spawned once each; when the human dies with three others
// alive its rank is 4 at once, with the trophies of rank 4 from the bracket of its count before the gain,
// saved in the store; the bots left alone publish no rankings for it.
TEST_F(MatchFlowTest, ABattleRoyaleHumanDyingWithThreeOthersAliveRanksFourthAtOnce) {
  GameManager& manager = Solo("QuickRoyale", 7);
  ASSERT_EQ(manager.Bots().size(), 7u);
  std::vector<bb::MatchCharacter*> bots = Living(*sides[0], true);
  ASSERT_EQ(bots.size(), 7u);
  std::set<int> ids;
  for (auto* bot : bots) ids.insert(bot->PlayerId());
  EXPECT_EQ(ids, (std::set<int>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(bb::PlayerModel::Instance().MatchesPlayed, 1);

  for (int i = 0; i < 4; ++i) bots[static_cast<std::size_t>(i)]->Die(bots[static_cast<std::size_t>(i)]->PlayerId());
  ASSERT_TRUE(StepUntil([&] {
    const auto* scores = net::Find<std::vector<engine::Vec3>>(sides[0]->client->RoomProperties(), "botScores");
    return scores && std::count_if(scores->begin(), scores->end(), [](engine::Vec3 s) { return s.y == 1; }) == 4;
  })) << "the master publishes the bots' deaths";
  EXPECT_FALSE(manager.IsGameOver());

  manager.OurPlayer()->Die(manager.OurPlayer()->PlayerId());
  app->Step();
  EXPECT_TRUE(manager.IsGameOver());
  EXPECT_EQ(bb::DataCarrier::matchPosition, 4);
  const int gain = bb::TrophyGainFor(*data, 0, 4);
  EXPECT_EQ(bb::DataCarrier::trophyAmount, gain);
  EXPECT_EQ(manager.TrophyGain(), gain);
  bb::PlayerModel::ClearInstance();
  EXPECT_EQ(bb::PlayerModel::Load().Trophies, gain) << "saved at once";

  StepFor(120);
  EXPECT_TRUE(manager.PlayerRankings().empty());
  EXPECT_FALSE(sides[0]->client->RoomProperties().contains(std::string_view("rankings")));
  EXPECT_EQ(bb::DataCarrier::matchPosition, 4) << "decided once";
}

// The last two alive are the human and a bot; the bot dies: the master publishes the rankings with the
// human first (no death), not a draw, at most once a round trip while it waits for the echo.
TEST_F(MatchFlowTest, WhenTheLastBotDiesTheSurvivingHumanRanksFirstFromTheRankings) {
  GameManager& manager = Solo("QuickRoyale", 2);
  std::vector<bb::MatchCharacter*> bots = Living(*sides[0], true);
  bots[0]->Die(bots[0]->PlayerId());
  StepFor(5);
  EXPECT_TRUE(manager.PlayerRankings().empty());
  bots[1]->Die(bots[1]->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return manager.IsGameOver(); }));
  const int human = sides[0]->client->LocalPlayer()->actorNumber;
  ASSERT_EQ(manager.PlayerRankings().size(), 3u);
  EXPECT_EQ(manager.PlayerRankings().front(), human);
  EXPECT_FALSE(GameManager::IsDraw());
  EXPECT_EQ(bb::DataCarrier::matchPosition, 1);
  EXPECT_EQ(bb::DataCarrier::trophyAmount, bb::TrophyGainFor(*data, 0, 1));
  EXPECT_GE(manager.RankingWrites(), 1);
  EXPECT_LE(manager.RankingWrites(), 2);
  EXPECT_FALSE(sides[0]->client->IsVisible());
}

// On a timed map the local human comes back after the respawn time at a new character; its first death
// already fixed its rank, which the score rankings at the end of the match time do not change.
TEST_F(MatchFlowTest, OnATimedMapTheHumanRespawnsAndKeepsTheRankOfItsFirstDeath) {
  GameManager& manager = Solo("Arena", 1);
  ASSERT_TRUE(StepUntil([&] { return manager.GameStarted(); }));
  bb::MatchCharacter* first = manager.OurPlayer();
  first->Die(first->PlayerId());
  app->Step();
  EXPECT_TRUE(manager.Dead());
  EXPECT_FALSE(manager.IsGameOver()) << "a timed match goes on";
  EXPECT_EQ(bb::DataCarrier::matchPosition, 2) << "one other character alive";
  const double diedAt = RoomTime(*sides[0]);
  ASSERT_TRUE(StepUntil([&] { return !manager.Dead(); }));
  EXPECT_NEAR(RoomTime(*sides[0]) - diedAt, manager.respawnTime, 0.1);
  ASSERT_NE(manager.OurPlayer(), nullptr);
  EXPECT_NE(manager.OurPlayer(), first);
  EXPECT_FALSE(manager.OurPlayer()->IsDead());

  ASSERT_TRUE(StepUntil([&] { return manager.IsGameOver(); }, 60 * (manager.CurrentMap()->gameLength + 10)));
  ASSERT_EQ(manager.PlayerRankings().size(), 2u);
  EXPECT_EQ(manager.PlayerRankings().front(), 8) << "the bot's 0 beats the human's suicide, -1";
  EXPECT_FALSE(GameManager::IsDraw());
  EXPECT_EQ(bb::DataCarrier::matchPosition, 2);
  EXPECT_EQ(bb::PlayerModel::Instance().Trophies, bb::TrophyGainFor(*data, 0, 2)) << "granted once";
}

// Quitting while the countdown runs goes back to the menu with no rank and no trophies.
TEST_F(MatchFlowTest, LeavingDuringTheCountdownGivesNoRankAndNoTrophies) {
  static int menusLoaded = 0;
  static int rankAtMenu = 0;
  engine::SceneManager::Register("MainMenu", [] {
    ++menusLoaded;
    rankAtMenu = bb::DataCarrier::matchPosition;
  });
  Side& host = AddSide("Host");
  Enter(host, "QuickRoyale");
  SeatBots(host, 7);
  GameManager& manager = StartMatch(host);
  manager.preparationTime = 30;
  ASSERT_TRUE(StepUntil([&] { return manager.CountdownStarted(); }));
  manager.QuitMatch();
  ASSERT_TRUE(StepUntil([&] { return menusLoaded == 1; }));
  EXPECT_EQ(rankAtMenu, -1);
  EXPECT_TRUE(bb::DataCarrier::comingFromMatch);
  EXPECT_EQ(bb::PlayerModel::Instance().Trophies, 0);
  EXPECT_EQ(bb::PlayerModel::Instance().MatchesPlayed, 1);
}

// The master leaves before the match clock runs: the new master starts it at once, skipping what is left
// of the countdown, and the remaining records lose the leaver.
TEST_F(MatchFlowTest, AMasterSwitchBeforeTheMatchClockStartsItAtOnce) {
  Side& a = AddSide("A");
  Side& b = AddSide("B");
  Enter(a, "QuickRoyale");
  Enter(b, "QuickRoyale");
  GameManager& first = StartMatch(a);
  GameManager& second = StartMatch(b);
  first.preparationTime = 30;
  second.preparationTime = 30;
  ASSERT_TRUE(StepUntil([&] { return second.CountdownStarted(); }));
  ASSERT_EQ(second.Players().size(), 2u);
  engine::GameObject::Destroy(first.gameObject());
  app->Step();
  a.client->LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return second.GameStarted(); }, 600));
  EXPECT_TRUE(b.client->IsMasterClient());
  EXPECT_LT(RoomTime(b), second.GameStartsIn() - 20) << "the countdown was skipped";
  EXPECT_TRUE(b.client->RoomProperties().contains(std::string_view(GameManager::Keys::GameStartTime)));
  EXPECT_LT(second.TimeElapsed(), 1.0);
  EXPECT_EQ(second.Players().size(), 1u);
}

// Every terrain cut is one buffered call on the controller's scene view: a client that joins later
// replays it.
TEST_F(MatchFlowTest, TerrainCutsAreBufferedOnTheControllersSceneView) {
  Side& a = AddSide("A");
  Enter(a, "QuickRoyale");
  GameManager& first = StartMatch(a);
  StepFor(3);
  first.OwnerDestructibleHit({10, 10, 0}, {2, 2});
  first.OwnerDestructibleHit({12, 10, 0}, {2, 2});
  StepFor(3);
  nettest::Recorder late;
  Side& b = AddSide("B");
  b.client->AddCallbacks(&late);
  b.client->SetObjectSink(&late);
  Enter(b, "QuickRoyale");
  auto cuts = [&] {
    std::vector<net::CallInfo> found;
    for (const auto& call : late.calls)
      if (call.method == GameManager::DestructibleHitRpcName) found.push_back(call.info);
    return found;
  };
  ASSERT_TRUE(StepUntil([&] { return cuts().size() == 2; }));
  for (const auto& info : cuts()) EXPECT_EQ(info.viewId, net::SceneViewIds::MatchController);
}

}  // namespace
