// Three real clients in one room over the real ENet server: every client ends with the same rankings, and
// each with the rank and trophies of its own outcome.
#include <set>

#include "MatchFixture.h"
#include "match/MatchReward.h"

namespace {

class EnetMatchTest : public MatchTest {};

TEST_F(EnetMatchTest, ThreeClientsAgreeOnTheRankingsAndEachGetsItsOwnTrophies) {
  StartServer(true);
  Side& a = AddSide("A");
  Side& b = AddSide("B");
  Side& c = AddSide("C");
  for (Side* side : {&a, &b, &c}) Enter(*side, "QuickRoyale");
  SeatBots(a, 5);
  ASSERT_TRUE(StepUntil([&] { return c.client->RoomProperties().contains(std::string_view("botNames")); }));
  for (Side* side : {&a, &b, &c}) StartMatch(*side).preparationTime = 1;
  ASSERT_TRUE(StepUntil([&] {
    for (Side* side : {&a, &b, &c})
      if (!side->manager->gameStarted() || side->manager->playerControllers().size() != 8) return false;
    return true;
  }));

  // The master's bots die first, then B, then C: A survives.
  for (bb::MatchCharacter* bot : Living(a, true)) bot->Die(bot->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return Living(c, true).empty() && Living(b, true).empty(); }));
  b.manager->ourPlayer()->Die(b.manager->ourPlayer()->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return b.manager->isGameOver() && Living(c, false).size() == 2; }));
  c.manager->ourPlayer()->Die(c.manager->ourPlayer()->PlayerId());
  ASSERT_TRUE(StepUntil([&] {
    for (Side* side : {&a, &b, &c})
      if (side->manager->playerRankings().empty()) return false;
    return true;
  }));

  const std::vector<int> rankings = a.manager->playerRankings();
  ASSERT_EQ(rankings.size(), 8u);
  EXPECT_EQ(rankings.front(), a.client->LocalPlayer()->actorNumber);
  EXPECT_EQ(std::set<int>(rankings.begin(), rankings.end()).size(), 8u);
  for (Side* side : {&b, &c}) EXPECT_EQ(side->manager->playerRankings(), rankings) << side->name;

  // The master scored every death; the others learnt the humans' from the player properties and the
  // bots' from "botScores".
  const int bActor = b.client->LocalPlayer()->actorNumber;
  ASSERT_TRUE(StepUntil([&] {
    const bb::PlayerInstance* record = c.manager->GetPlayerInstance(bActor);
    return record && record->deaths == 1;
  }));
  for (const bb::PlayerInstance& bot : c.manager->bots()) EXPECT_EQ(bot.deaths, 1) << bot.playerName;
  EXPECT_EQ(a.manager->GetPlayerInstance(a.client->LocalPlayer()->actorNumber)->deaths, 0);

  // A from the rankings; B and C at their deaths (living characters + 1). One profile serves the three
  // controllers of this process, and its count stays in the first bracket, so each gain is its rank's.
  EXPECT_EQ(a.manager->finishingRank(), 1);
  EXPECT_EQ(b.manager->finishingRank(), 3);
  EXPECT_EQ(c.manager->finishingRank(), 2);
  for (Side* side : {&a, &b, &c})
    EXPECT_EQ(side->manager->trophyGain(), bb::TrophyGainFor(*data, 0, side->manager->finishingRank())) << side->name;
}

}  // namespace
