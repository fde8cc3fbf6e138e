/*
 * Checks the rules that MakeMatchRules returns for a map type: their switches, when a match is
 * over and where characters spawn. End tests feed a MatchSnapshot to MatchOver. Spawn tests pass
 * the room's shared array of random points together with a draw function, which stands in for
 * chance so that a fallback gives a known point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match/MatchRules.h"

namespace {

using bb::CharacterStatus;
using bb::GameMapType;
using bb::MatchSnapshot;

// A draw that always gives the highest index, so a test sees when the rule fell back to a random point.
int Highest(int, int upper) { return upper - 1; }

// The counts and the spawned flag come from the real helpers, so a battle royale case covers
// counting and the end test together. The game is marked as started, since a snapshot before the
// start could not show an end.
MatchSnapshot Royale(std::vector<CharacterStatus> characters, int roomPlayers) {
  MatchSnapshot snapshot;
  snapshot.counts = bb::CountCharacters(characters);
  snapshot.allPlayersSpawned = bb::AllPlayersSpawned(snapshot.counts, roomPlayers);
  snapshot.gameStarted = true;
  return snapshot;
}

// Respawns and DeathEndsMatch are opposites in these three rows: where a character comes back, its
// death does not end the match.
TEST(MatchRulesTest, EachMapTypeHasItsRules) {
  struct Case {
    GameMapType type;
    bool respawns;
    bool deathEnds;
    bool grenades;
    bool zone;
  } cases[] = {
      {GameMapType::Default, true, false, true, false},
      {GameMapType::BattleRoyale, false, true, true, true},
      {GameMapType::Tutorial, true, false, false, false},
  };
  for (const Case& c : cases) {
    auto rules = bb::MakeMatchRules(c.type);
    SCOPED_TRACE(bb::ToString(c.type));
    EXPECT_EQ(rules->MapType(), c.type);
    EXPECT_EQ(rules->Respawns(), c.respawns);
    EXPECT_EQ(rules->DeathEndsMatch(), c.deathEnds);
    EXPECT_EQ(rules->ShowsGrenadeButton(), c.grenades);
    EXPECT_EQ(rules->HasDeadZone(), c.zone);
  }
}

TEST(MatchRulesTest, BattleRoyaleEndTest) {
  auto rules = bb::MakeMatchRules(GameMapType::BattleRoyale);
  // The flags are, in order, present, dead and bot. A character that left has the first one false
  // and so counts neither as living nor as dead.
  const CharacterStatus human{true, false, false}, bot{true, false, true}, deadHuman{true, true, false},
      deadBot{true, true, true}, gone{false, false, false};
  struct Case {
    const char* name;
    std::vector<CharacterStatus> characters;
    int roomPlayers;
    bool over;
  } cases[] = {
      {"HumansAndBotsAlive", {human, human, bot}, 2, false},
      {"NotEveryHumanSpawnedYet", {human}, 2, false},
      {"NoHumanLives", {deadHuman, bot, bot}, 1, true},
      {"OneCharacterLeft", {human, deadHuman, deadBot}, 2, true},
      {"AHumanWhoLeftCountsAsGone", {human, gone, bot}, 1, false},
      {"EveryoneDeadOrGone", {deadHuman, gone}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One living human in a room of two does not end the match, because the second has yet to
    // spawn. Two living bots do not keep it going once no human lives.
    EXPECT_EQ(rules->MatchOver(Royale(c.characters, c.roomPlayers)), c.over);
  }
}

TEST(MatchRulesTest, TimedMatchEndsASecondBeforeItsTimeAndTheTutorialNever) {
  auto timed = bb::MakeMatchRules(GameMapType::Default);
  auto tutorial = bb::MakeMatchRules(GameMapType::Tutorial);
  MatchSnapshot snapshot;
  snapshot.gameLength = 120;
  snapshot.gameStarted = true;
  // The limit is 120 - 1 = 119 seconds: 118.9 is still running and exactly 119 is over.
  snapshot.elapsedTime = 118.9;
  EXPECT_FALSE(timed->MatchOver(snapshot));
  snapshot.elapsedTime = 119;
  EXPECT_TRUE(timed->MatchOver(snapshot));
  // A match already marked as over does not report its end a second time.
  snapshot.isGameOver = true;
  EXPECT_FALSE(timed->MatchOver(snapshot));
  snapshot.isGameOver = false;
  snapshot.gameStarted = false;
  EXPECT_FALSE(timed->MatchOver(snapshot));

  // The same snapshot would end a battle royale, and 1000 seconds would end a timed match.
  MatchSnapshot everyoneDead = Royale({{true, true, false}, {true, true, true}}, 1);
  everyoneDead.elapsedTime = 1000;
  EXPECT_FALSE(tutorial->MatchOver(everyoneDead));
}

TEST(MatchRulesTest, HumansTakeTheRoomsRandomPointsByActorOrderAndBotsTheOnesAfter) {
  auto rules = bb::MakeMatchRules(GameMapType::BattleRoyale);
  const std::vector<int> randomPoints{5, 2, 7, 0, 1, 3, 6, 4};
  const std::vector<int> actors{7, 3, 4};  // the room's order; sorted: 3, 4, 7
  bb::HumanSpawn human{true, 7, actors, randomPoints, 8};
  // Actor 7 is third in sorted order, so it takes entry 2, which is point 7. Actor 3 is first and
  // takes entry 0, point 5. Sorting gives clients the same answer whatever order their list has.
  EXPECT_EQ(rules->HumanSpawnPoint(human, Highest), 7);
  human.localActorNumber = 3;
  EXPECT_EQ(rules->HumanSpawnPoint(human, Highest), 5);

  // Three humans in an 8-seat room: bot ids 8.. take entries 3..
  bb::BotSpawn bot{true, 8, 3, 8, randomPoints, 8};
  // The entry is the human count plus the bot's offset from the first bot id: 3 + (8 - 8) = 3
  // holds point 0, and 3 + (12 - 8) = 7 holds point 4.
  EXPECT_EQ(rules->BotSpawnPoint(bot, Highest), 0);
  bot.bot = 12;
  EXPECT_EQ(rules->BotSpawnPoint(bot, Highest), 4);

  // Respawns draw a point; so does an entry the room's array lacks or one that names no point.
  human.isInitial = false;
  EXPECT_EQ(rules->HumanSpawnPoint(human, [](int, int upper) { return upper - 3; }), 5);
  bot.bot = 13;
  // Bot 13 would need entry 8 of an array of eight, so the draw decides and gives 8 - 1 = 7.
  EXPECT_EQ(rules->BotSpawnPoint(bot, Highest), 7);
  const std::vector<int> bad{9, -1};
  bb::HumanSpawn outside{true, 3, actors, bad, 8};
  // Actor 3 gets the value 9, which is past the eight points, and actor 4 gets -1. Both are
  // replaced by the drawn point.
  EXPECT_EQ(rules->HumanSpawnPoint(outside, [](int, int) { return 2; }), 2);
  outside.localActorNumber = 4;
  EXPECT_EQ(rules->HumanSpawnPoint(outside, [](int, int) { return 1; }), 1);
}

TEST(MatchRulesTest, TutorialSpawnsThePlayerAtPointZeroAndTheBotAtOne) {
  auto tutorial = bb::MakeMatchRules(GameMapType::Tutorial);
  const std::vector<int> randomPoints{4, 6};
  const std::vector<int> actors{1};
  // Neither the array's 4 and 6 nor the draw's 7 may appear, on a first spawn or on a respawn.
  for (bool initial : {true, false}) {
    EXPECT_EQ(tutorial->HumanSpawnPoint({initial, 1, actors, randomPoints, 8}, Highest), 0);
    EXPECT_EQ(tutorial->BotSpawnPoint({initial, 1, 1, 1, randomPoints, 8}, Highest), 1);
  }
}

}  // namespace
