#include <gtest/gtest.h>

#include <vector>

#include "match/BattleRoyaleRules.h"
#include "match/FinishingRank.h"
#include "match/TimedMatchRules.h"

namespace {

using bb::CharacterStatus;
using bb::FinishingRank;

constexpr int Human = 1;

// One human (actor 1) and seven bots (ids 8..14) on a battle-royale map.
struct RoyaleRoom {
  std::vector<CharacterStatus> characters = std::vector<CharacterStatus>(8, CharacterStatus{true, false, true});
  RoyaleRoom() { characters[0].isBot = false; }
  bb::MatchSnapshot Snapshot() const {
    bb::MatchSnapshot snapshot;
    snapshot.counts = bb::CountCharacters(characters);
    snapshot.allPlayersSpawned = bb::AllPlayersSpawned(snapshot.counts, 1);
    snapshot.gameStarted = true;
    return snapshot;
  }
};

TEST(FinishingRankTest, TheHumansDeathAmongBotsRanksByTheLivingAndStaysDecided) {
  RoyaleRoom room;
  bb::BattleRoyaleRules rules;
  FinishingRank rank;
  for (int bot = 1; bot <= 4; ++bot) room.characters[static_cast<std::size_t>(bot)].dead = true;
  EXPECT_FALSE(rules.MatchOver(room.Snapshot()));  // the human and three bots live
  EXPECT_EQ(rank.Decide({}, Human, false, room.Snapshot().counts.living), std::nullopt);
  EXPECT_EQ(rank.Position(), -1);

  room.characters[0].dead = true;
  bb::MatchSnapshot snapshot = room.Snapshot();
  EXPECT_TRUE(rules.IsGameOver(false, true));  // over for this client before any ranking
  EXPECT_TRUE(rules.MatchOver(snapshot));      // no human lives
  EXPECT_EQ(rank.Decide({}, Human, true, snapshot.counts.living), 4);
  EXPECT_EQ(rank.Position(), 4);

  // Whatever comes later, the rank was decided once.
  const std::vector<int> later{8, 9, 10, Human};
  EXPECT_EQ(rank.Decide(later, Human, true, 0), std::nullopt);
  EXPECT_EQ(rank.Position(), 4);
}

TEST(FinishingRankTest, LastTwoAliveHumanOutlivesTheBot) {
  RoyaleRoom room;
  for (std::size_t bot = 2; bot < 8; ++bot) room.characters[bot].dead = true;
  bb::BattleRoyaleRules rules;
  EXPECT_FALSE(rules.MatchOver(room.Snapshot()));

  room.characters[1].dead = true;  // the last bot dies
  EXPECT_TRUE(rules.MatchOver(room.Snapshot()));

  std::vector<bb::PlayerInstance> players(8);
  players[0].playerID = Human;
  for (int i = 1; i < 8; ++i) {
    players[static_cast<std::size_t>(i)].playerID = 7 + i;
    players[static_cast<std::size_t>(i)].isBot = true;
    players[static_cast<std::size_t>(i)].SetStats(i == 1 ? 3 : 0, 1, 0);  // the last bot out-scored the human
  }
  bb::MatchRanking ranking = rules.Rank(players);
  EXPECT_FALSE(ranking.isDraw);
  FinishingRank rank;
  EXPECT_EQ(rank.Decide(ranking.rankings, Human, false, 1), 1);
}

TEST(FinishingRankTest, RankFromTheRankingsOrFromADeath) {
  const std::vector<int> rankings{5, 3, 2};
  EXPECT_EQ(bb::RankFromOutcome(rankings, 3, false, 0), 2);
  EXPECT_EQ(bb::RankFromOutcome(rankings, 3, true, 6), 2);  // rankings win over a death
  EXPECT_EQ(bb::RankFromOutcome({}, 3, true, 0), 1);
  EXPECT_EQ(bb::RankFromOutcome({}, 3, false, 5), std::nullopt);
  // Rankings that leave the local player out decide nothing rather than rank 0.
  EXPECT_EQ(bb::RankFromOutcome(rankings, 4, true, 2), std::nullopt);
}

TEST(FinishingRankTest, OnATimedMapTheFirstDeathFixesTheRankAlthoughTheMatchGoesOn) {
  bb::TimedMatchRules rules;
  EXPECT_TRUE(rules.Respawns());
  EXPECT_FALSE(rules.IsGameOver(false, true));
  EXPECT_TRUE(rules.IsGameOver(true, false));
  FinishingRank rank;
  EXPECT_EQ(rank.Decide({}, Human, true, 5), 6);
  EXPECT_EQ(rank.Decide(std::vector<int>{Human}, Human, false, 5), std::nullopt);
  EXPECT_EQ(rank.Position(), 6);
}

}  // namespace
