#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "match/PlayerInstance.h"
#include "RecordingSink.h"

namespace {

using bb::PlayerInstance;
using bb::StatsUpload;
using bb::test::RecordingSink;

PlayerInstance Human(int actor) {
  PlayerInstance human;
  human.playerID = actor;
  human.roomActorNumber = actor;
  return human;
}

TEST(PlayerInstanceTest, OnlyTheMasterUploadsAndBotsGoThroughTheBotScores) {
  RecordingSink other(false);
  PlayerInstance human = Human(2);
  human.AddStats(1, 0, 0, &other);
  EXPECT_EQ(human.kills, 1);  // the record changes everywhere
  EXPECT_TRUE(other.writes.empty());

  RecordingSink master(true);
  PlayerInstance bot;
  bot.isBot = true;
  bot.playerID = 9;
  bot.AddStats(0, 1, 0, &master);
  bot.SetStats(2, 1, 0);  // without a sink: no upload
  EXPECT_EQ(master.botUploads, 1);
  EXPECT_TRUE(master.writes.empty());
}

TEST(PlayerInstanceTest, AHumanUploadsItsNonZeroNumbersInOneUpdate) {
  RecordingSink master(true);
  PlayerInstance human = Human(3);
  human.AddStats(0, 1, 0, &master);
  human.AddStats(1, 0, 2, &master);
  human.SetStats(0, 0, 0, &master);  // a reset sends the zeros that replace published numbers
  ASSERT_EQ(master.writes.size(), 3u);
  EXPECT_EQ(master.writes[0], std::make_pair(3, StatsUpload{std::nullopt, 1, std::nullopt}));
  EXPECT_EQ(master.writes[1], std::make_pair(3, StatsUpload{1, 1, 2}));
  EXPECT_EQ(master.writes[2], std::make_pair(3, StatsUpload{0, 0, 0}));

  // A record that is and was all zero sends nothing.
  PlayerInstance fresh = Human(4);
  fresh.SetStats(0, 0, 0, &master);
  EXPECT_EQ(master.writes.size(), 3u);
}

TEST(PlayerInstanceTest, AScoreThatReturnsToZeroIsStillSent) {
  // A multi-kill bonus then a suicide: other score 1 -> 0. Skipping the 0 would leave every other client
  // (and the next master) with 1.
  RecordingSink master(true);
  PlayerInstance human = Human(5);
  human.AddStats(0, 0, 1, &master);
  human.AddStats(0, 1, -1, &master);
  ASSERT_EQ(master.writes.size(), 2u);
  EXPECT_EQ(master.writes[1].second, (StatsUpload{std::nullopt, 1, 0}));
}

}  // namespace
