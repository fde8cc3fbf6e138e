/*
 * Checks how per-bot arrays from the room become player records and how their scores travel back.
 * MakeBotRecords builds one record per name, BotScores turns the records into vectors of kills,
 * deaths and other score, and RefreshBotStats writes such vectors into another client's records.
 * Scores travel as floats but are counted as ints, so the rounding at that border is tested first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "match/BotRecords.h"

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 16777215 is 2^24 - 1, where floats
// are 1 apart; adding 0.5 and cutting would give 16777216.
TEST(BotRecordsTest, ScoresRoundHalfToEven) {
  struct Case {
    float value;
    int expected;
  } cases[] = {
      {2.5f, 2},  {3.5f, 4},   {0.5f, 0},   {1.5f, 2},   {-0.5f, 0},  {-1.5f, -2}, {-2.5f, -2},
      {2.4f, 2},  {2.6f, 3},   {-2.6f, -3}, {7.0f, 7},   {0.0f, 0},   {16777215.0f, 16777215},
  };
  for (const Case& c : cases) EXPECT_EQ(bb::RoundHalfToEven(c.value), c.expected) << c.value;
}

// Converting NaN or an out-of-range float to int is undefined in C++, so such values must be
// caught before the cast.
TEST(BotRecordsTest, ScoresFromTheRoomOutsideTheIntRangeDoNotOverflow) {
  EXPECT_EQ(bb::RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(bb::RoundHalfToEven(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
  EXPECT_EQ(bb::RoundHalfToEven(-1e30f), std::numeric_limits<int>::min());
}

TEST(BotRecordsTest, RecordsFromTheRoomArraysAndBack) {
  bb::BotArrays arrays;
  arrays.names = {"Mole", "Vole"};
  arrays.scores = {{2.5f, 3.5f, -1.0f}, {1.0f, 0.0f, 4.0f}};
  arrays.heroTypes = {2, 1};
  arrays.levels = {4, 9};
  arrays.aiProfiles = {3, 5};
  arrays.hats = {-1, 6};

  // 8 is the first bot's id and the others count up by index, so Vole gets 9.
  std::vector<bb::PlayerInstance> bots = bb::MakeBotRecords(arrays, 8);
  ASSERT_EQ(bots.size(), 2u);
  bb::PlayerInstance vole;
  vole.playerID = 9;
  vole.playerName = "Vole";
  vole.isBot = true;
  vole.heroType = bb::HeroType::Rifler;
  vole.level = 9;
  vole.aiProfileId = 5;
  vole.cosmeticItems = {6, -1};
  vole.SetStats(1, 0, 4);
  EXPECT_EQ(bots[1], vole);
  EXPECT_EQ(bots[0].playerID, 8);
  EXPECT_EQ((std::vector<int>{bots[0].kills, bots[0].deaths, bots[0].otherScore}), (std::vector<int>{2, 4, -1}));

  // Adds to the rounded 2 kills, so 3 is published and not 3.5.
  bots[0].AddStats(1, 0, 0);
  std::vector<engine::Vec3> published = bb::BotScores(bots);
  EXPECT_EQ(published, (std::vector<engine::Vec3>{{3, 4, -1}, {1, 0, 4}}));

  // Another client refreshes its records from the published scores.
  std::vector<bb::PlayerInstance> copy = bb::MakeBotRecords(arrays, 8);
  // The copy starts with 2 kills for Mole again; only the refresh brings it to 3 and makes the
  // lists equal.
  bb::RefreshBotStats(copy, published);
  EXPECT_EQ(copy, bots);
}

TEST(BotRecordsTest, ShortArraysLeaveDefaultsInsteadOfReadingPastThem) {
  bb::BotArrays arrays;
  arrays.names = {"Mole", "Vole", "Shrew"};
  arrays.heroTypes = {1};
  arrays.scores = {{1, 1, 1}, {2, 2, 2}};
  std::vector<bb::PlayerInstance> bots = bb::MakeBotRecords(arrays, 4);
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(bots[2].playerID, 6);
  EXPECT_EQ(bots[2].heroType, bb::HeroType::ShotGunner);
  EXPECT_EQ(bots[2].level, 1);
  EXPECT_EQ(bots[2].aiProfileId, -1);
  EXPECT_EQ(bots[2].cosmeticItems.hat, -1);
  EXPECT_EQ(bots[2].Score(), 0);

  // One score for three bots: the others keep theirs, so bots[1] still has 2 kills.
  bb::RefreshBotStats(bots, std::vector<engine::Vec3>{{5, 5, 5}});
  EXPECT_EQ(bots[0].kills, 5);
  EXPECT_EQ(bots[1].kills, 2);
}

}  // namespace
