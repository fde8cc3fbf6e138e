/*
 * Ranks the same players by score and by battle-royale order and compares both with expected id
 * lists and draw flags. Each table row is built into PlayerInstance records by Players and goes
 * through both rankings, so a row shows where the two orders part. The comparers beneath these
 * orders are then checked directly on pairs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "match/MatchRanking.h"

namespace {

using bb::MatchRanking;
using bb::PlayerInstance;

// The score used for ranking is kills plus otherScore: 2 kills and 1 other score tie with 3 kills.
struct Line {
  int id;
  int kills;
  int deaths;
  int otherScore;
};

std::vector<PlayerInstance> Players(const std::vector<Line>& lines) {
  std::vector<PlayerInstance> players;
  for (const Line& line : lines) {
    PlayerInstance player;
    player.playerID = line.id;
    player.SetStats(line.kills, line.deaths, line.otherScore);
    players.push_back(player);
  }
  return players;
}

struct RankingCase {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters and
  // digits.
  const char* name;
  std::vector<Line> players;
  MatchRanking byScore;
  MatchRanking battleRoyale;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.name; }

class RankingTable : public ::testing::TestWithParam<RankingCase> {};

// In ASuicideCancelsAKill player 1 has 1 kill and -1 other score, so all three score 0: a draw in
// list order. By deaths player 2 leads alone with 0, and the tie between 1 and 8 behind it makes
// no draw.
TEST_P(RankingTable, BothOrdersAndTheirDraws) {
  const RankingCase& c = GetParam();
  std::vector<PlayerInstance> players = Players(c.players);
  EXPECT_EQ(bb::RankByScore(players), c.byScore);
  EXPECT_EQ(bb::RankForBattleRoyale(players), c.battleRoyale);
}

// Ids, kills, deaths, other score. Equal records keep their list order (humans first, then bots).
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingTable,
    ::testing::Values(
        RankingCase{"NoPlayers", {}, {{}, false}, {{}, false}},
        RankingCase{"OnePlayerIsNeverADraw", {{1, 0, 0, 0}}, {{1}, false}, {{1}, false}},
        RankingCase{"ScoresThreeThreeThreeAreADraw",
                    {{1, 3, 0, 0}, {2, 2, 1, 1}, {3, 0, 2, 3}},
                    {{1, 2, 3}, true},
                    {{1, 2, 3}, false}},
        RankingCase{"ScoresThreeTwoTwoAreNoDraw",
                    {{1, 2, 1, 0}, {2, 3, 1, 0}, {3, 1, 1, 1}},
                    {{2, 1, 3}, false},
                    // equal deaths: a battle-royale draw although the scores differ
                    {{2, 1, 3}, true}},
        RankingCase{"FewerDeathsBeatAHigherScore",
                    {{1, 5, 2, 0}, {2, 0, 0, 0}, {3, 1, 1, 0}},
                    {{1, 3, 2}, false},
                    {{2, 3, 1}, false}},
        RankingCase{"ASuicideCancelsAKill",
                    {{1, 1, 1, -1}, {2, 0, 0, 0}, {8, 0, 1, 0}},
                    {{1, 2, 8}, true},
                    {{2, 1, 8}, false}},
        RankingCase{"EqualDeathsFallBackToScoreWithoutEndingTheDraw",
                    {{9, 0, 1, 0}, {10, 4, 1, 0}, {11, 2, 1, 0}},
                    {{10, 11, 9}, false},
                    {{10, 11, 9}, true}}),
    [](const ::testing::TestParamInfo<RankingCase>& param) { return param.param.name; });

TEST(RankingTest, ComparersTreatEqualRecordsAsEqual) {
  std::vector<PlayerInstance> players = Players({{1, 2, 1, 1}, {2, 3, 1, 0}, {3, 3, 2, 0}});
  // 2 + 1 equals 3 + 0, and the next pair ties as well although the deaths differ, since this
  // order ignores them.
  EXPECT_EQ(bb::CompareByScore(players[0], players[1]), std::weak_ordering::equivalent);
  EXPECT_EQ(bb::CompareByScore(players[1], players[2]), std::weak_ordering::equivalent);
  EXPECT_EQ(bb::CompareForBattleRoyale(players[0], players[1]), std::weak_ordering::equivalent);
  // Less means ranked earlier: 1 death comes before 2 at the same score of 3.
  EXPECT_EQ(bb::CompareForBattleRoyale(players[1], players[2]), std::weak_ordering::less);
  EXPECT_EQ(bb::CompareForBattleRoyale(players[2], players[1]), std::weak_ordering::greater);
}

}  // namespace
