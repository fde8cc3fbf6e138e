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
      if (!side->manager->GameStarted() || side->manager->PlayerControllers().size() != 8) return false;
    return true;
  }));

  // The master's bots die first, then B, then C: A survives.
  for (bb::MatchCharacter* bot : Living(a, true)) bot->Die(bot->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return Living(c, true).empty() && Living(b, true).empty(); }));
  b.manager->OurPlayer()->Die(b.manager->OurPlayer()->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return b.manager->IsGameOver() && Living(c, false).size() == 2; }));
  c.manager->OurPlayer()->Die(c.manager->OurPlayer()->PlayerId());
  ASSERT_TRUE(StepUntil([&] {
    for (Side* side : {&a, &b, &c})
      if (side->manager->PlayerRankings().empty()) return false;
    return true;
  }));

  const std::vector<int> rankings = a.manager->PlayerRankings();
  ASSERT_EQ(rankings.size(), 8u);
  EXPECT_EQ(rankings.front(), a.client->LocalPlayer()->actorNumber);
  EXPECT_EQ(std::set<int>(rankings.begin(), rankings.end()).size(), 8u);
  for (Side* side : {&b, &c}) EXPECT_EQ(side->manager->PlayerRankings(), rankings) << side->name;

  // The master scored every death; the others learnt the humans' from the player properties and the
  // bots' from "botScores".
  const int bActor = b.client->LocalPlayer()->actorNumber;
  ASSERT_TRUE(StepUntil([&] {
    const bb::PlayerInstance* record = c.manager->GetPlayerInstance(bActor);
    return record && record->deaths == 1;
  }));
  for (const bb::PlayerInstance& bot : c.manager->Bots()) EXPECT_EQ(bot.deaths, 1) << bot.playerName;
  EXPECT_EQ(a.manager->GetPlayerInstance(a.client->LocalPlayer()->actorNumber)->deaths, 0);

  // A from the rankings; B and C at their deaths (living characters + 1). One profile serves the three
  // controllers of this process, and its count stays in the first bracket, so each gain is its rank's.
  EXPECT_EQ(a.manager->FinishingPosition(), 1);
  EXPECT_EQ(b.manager->FinishingPosition(), 3);
  EXPECT_EQ(c.manager->FinishingPosition(), 2);
  for (Side* side : {&a, &b, &c})
    EXPECT_EQ(side->manager->TrophyGain(), bb::TrophyGainFor(*data, 0, side->manager->FinishingPosition()))
        << side->name;
}

}  // namespace
