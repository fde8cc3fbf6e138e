// The score board's rows from the match's records, and its short form for timed maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/hud/ScoreBoard.h"

namespace bb {
namespace {

// Only the local player's record has to pass mine; the others fall back to false.
PlayerInstance Record(int id, const std::string& name, int kills, int deaths, int other, bool mine = false) {
  PlayerInstance record{id, name};
  record.kills = kills;
  record.deaths = deaths;
  record.otherScore = other;
  record.isMine = mine;
  return record;
}

TEST(ScoreBoardTest, RowsGoBestScoreFirstCountingBonusesAndTiesShareARankInListOrder) {
  // Humans first, then bots, as the match keeps them. Scores: 3, 5, 3, 6, 0.
  const std::vector<PlayerInstance> records{Record(1, "Pip", 3, 1, 0, true), Record(2, "Hazel", 4, 0, 1),
                                            Record(9, "Rowan", 2, 2, 1), Record(10, "Sorrel", 3, 0, 3),
                                            Record(11, "Clover", 0, 4, 0)};
  // Score is kills plus otherScore, and deaths leave it alone: Rowan's 2 + 1 ties Pip's 3 + 0. Pip
  // comes earlier in the records and so stays first; both take rank 3, and the next row gets 5,
  // not 4.
  const std::vector<ScoreBoardRow> expected{
      {1, "Sorrel", 3, 0, 6, false}, {2, "Hazel", 4, 0, 5, false}, {3, "Pip", 3, 1, 3, true},
      {3, "Rowan", 2, 2, 3, false},  {5, "Clover", 0, 4, 0, false},
  };
  EXPECT_EQ(ScoreBoardRows(records), expected);
  EXPECT_TRUE(ScoreBoardRows({}).empty());
}

TEST(ScoreBoardTest, ShortFormKeepsTheLeadersAndAddsTheLocalRowWhenFurtherDown) {
  std::vector<ScoreBoardRow> rows;
  // Scores fall from 10 to 5 without a tie, so P0 to P5 are already in rank order.
  for (int i = 0; i < 6; ++i) rows.push_back({i + 1, "P" + std::to_string(i), 0, 0, 10 - i, false});
  auto names = [](const std::vector<ScoreBoardRow>& shown) {
    std::string text;
    for (const ScoreBoardRow& row : shown) text += row.name + " ";
    return text;
  };
  struct Case {
    int local;  // -1: no local row
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{-1, "P0 P1 P2 "}, {1, "P0 P1 P2 "}, {4, "P0 P1 P2 P4 "}, {5, "P0 P1 P2 P5 "}}) {
    SCOPED_TRACE(c.local);
    // A fresh copy for each case keeps an earlier local mark from carrying over.
    std::vector<ScoreBoardRow> table = rows;
    if (c.local >= 0) table[static_cast<std::size_t>(c.local)].isLocal = true;
    EXPECT_EQ(names(ShortScoreBoard(table, 3)), c.expected);
  }
  // With fewer rows than the limit of 3, the short form is the whole table.
  EXPECT_EQ(names(ShortScoreBoard(std::vector<ScoreBoardRow>(rows.begin(), rows.begin() + 2), 3)), "P0 P1 ");
}

}  // namespace
}  // namespace bb
