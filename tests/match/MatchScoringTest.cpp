/*
 * Checks the path of scores from the room's players to match records and back out as uploads.
 * MakeHumanRecords builds the records, RefreshHumanRecords copies later scores into them, and
 * ScoreDeath changes victim and killer. A RecordingSink plays the master or another client and
 * keeps what was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/HumanRecords.h"
#include "match/MatchScoring.h"
#include "RecordingSink.h"

namespace {

using bb::PlayerInstance;
using bb::RoomPlayerView;
using bb::StatsUpload;
using bb::test::RecordingSink;

// The last three numbers are kills, deaths and other score. The second player is the local one and
// starts with an other score of 4, which the suicide case lowers.
std::vector<RoomPlayerView> Room() {
  return {{4, "Digger", false, 2, bb::HeroType::Sniper, 3, 1, 2, 0},
          {1, "Burrower", true, -1, bb::HeroType::Rifler, 5, 0, 0, 4},
          {7, "Newcomer", false, -1, bb::HeroType::ShotGunner, 1, 0, 0, 0}};
}

TEST(MatchScoringTest, HumanRecordsFollowTheRoomsPlayers) {
  std::vector<RoomPlayerView> room = Room();
  std::vector<PlayerInstance> humans = bb::MakeHumanRecords(room);
  ASSERT_EQ(humans.size(), 3u);
  PlayerInstance digger;
  digger.playerID = 4;
  digger.playerName = "Digger";
  digger.roomActorNumber = 4;
  digger.cosmeticItems = {2, -1};
  digger.heroType = bb::HeroType::Sniper;
  digger.level = 3;
  digger.SetStats(1, 2, 0);
  EXPECT_EQ(humans[0], digger);
  EXPECT_TRUE(humans[1].isMine);
  EXPECT_EQ(humans[1].aiProfileId, -1);

  // After a player entered, the records before the newcomer take the room's scores, with upload.
  std::vector<PlayerInstance> records(humans.begin(), humans.begin() + 2);
  room[0].kills = 3;
  room[2].kills = 9;
  RecordingSink master(true);
  // The room has three players but there are two records, so two uploads are expected, one for
  // each record.
  bb::RefreshHumanRecords(records, room, master);
  EXPECT_EQ(records[0].kills, 3);
  EXPECT_EQ(master.writes.size(), 2u);
  // Here the records match the room's size, yet the last one keeps its 0 although the room says 9:
  // the refresh stops before the room's last player.
  bb::RefreshHumanRecords(std::span<PlayerInstance>(humans), room, master);
  EXPECT_EQ(humans[2].kills, 0);  // the newcomer is left to the next fresh build
}

TEST(MatchScoringTest, PlayersAreFoundAmongHumansThenBots) {
  std::vector<PlayerInstance> humans = bb::MakeHumanRecords(Room());
  std::vector<PlayerInstance> bots(1);
  bots[0].playerID = 8;
  bots[0].playerName = "Digger";  // a bot named like a human: the human is found first
  bots[0].isBot = true;
  // The result points into the vectors passed in, so resizing them would invalidate it.
  EXPECT_EQ(bb::FindPlayer(humans, bots, true, std::string("Digger")), &humans[0]);
  EXPECT_EQ(bb::FindPlayer(humans, bots, true, 8), &bots[0]);
  // The flag leaves the bots out of the search, so an id that belongs to a bot finds nothing.
  EXPECT_EQ(bb::FindPlayer(humans, bots, false, 8), nullptr);
  EXPECT_EQ(bb::FindPlayer(humans, bots, true, std::string("digger")), nullptr);
}

TEST(MatchScoringTest, DeathsScoreOnTheMasterOnly) {
  std::vector<PlayerInstance> humans = bb::MakeHumanRecords(Room());
  PlayerInstance bot;
  bot.playerID = 8;
  bot.isBot = true;

  RecordingSink other(false);
  bb::ScoreDeath(humans[0], &bot, other);
  // A client that is not the master changes neither record.
  EXPECT_EQ(humans[0].deaths, 2);
  EXPECT_EQ(bot.kills, 0);

  RecordingSink master(true);
  bb::ScoreDeath(humans[0], &bot, master);  // killed by a bot
  EXPECT_EQ(bot.kills, 1);
  EXPECT_EQ(humans[0].deaths, 3);
  EXPECT_EQ(master.botUploads, 1);
  ASSERT_EQ(master.writes.size(), 1u);
  // Deaths go from 2 to 3. The other score is 0 and was 0 before, so it is left out of the upload.
  EXPECT_EQ(master.writes[0], std::make_pair(4, StatsUpload{1, 3, std::nullopt}));

  // The killer is a copy at another address, so a suicide has to be recognised by the record's
  // identity and not by comparing pointers. The other score goes from 4 to 3.
  PlayerInstance self = humans[1];
  bb::ScoreDeath(humans[1], &self, master);  // a suicide: a death and -1, no kill
  EXPECT_EQ(humans[1].kills, 0);
  EXPECT_EQ(humans[1].deaths, 1);
  EXPECT_EQ(humans[1].otherScore, 3);

  // A null killer is allowed: the victim's death counts and no kill is given.
  bb::ScoreDeath(bot, nullptr, master);  // the zone: no killer record
  EXPECT_EQ(bot.deaths, 1);
  EXPECT_EQ(bot.kills, 1);
}

}  // namespace
