/*
 * Follows match time from the readiness check through the countdown to the running clock. The
 * check time plus the rules' preparation time gives the moment the game starts, and clients
 * compare that one value with the shared room time instead of counting on their own. The match
 * clock then derives elapsed and remaining time from its start time at each Check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match/MatchClock.h"
#include "match/MatchRules.h"

namespace {

TEST(MatchClockTest, CountdownStartsFromTheMastersCheckThatSawEveryoneReady) {
  // Scene started at 99.0: checks at 100.0, 100.5, 101.0 ... Players ready at 100.0, 100.4 and 100.9.
  const std::vector<double> readyTimes{100.0, 100.4, 100.9};
  // The last player is ready at 100.9, just after the check at 100.5, so the one at 101.0 is the
  // first to see all three.
  double check = bb::CheckTimeSeeingAllReady(99.0, readyTimes);
  EXPECT_DOUBLE_EQ(check, 101.0);
  double startsIn = bb::GameStartsIn(check, bb::MakeMatchRules(bb::GameMapType::BattleRoyale)->PreparationTime(3));
  EXPECT_DOUBLE_EQ(startsIn, 104.0);

  // Every client reads the same value against the shared room time.
  EXPECT_FLOAT_EQ(bb::Countdown(startsIn, 101.5), 2.5f);
  EXPECT_FALSE(bb::CountdownOver(startsIn, 0, 103.99));
  // The start moment itself already counts as over.
  EXPECT_TRUE(bb::CountdownOver(startsIn, 0, 104.0));

  // The first check sees a room that was ready before it.
  EXPECT_DOUBLE_EQ(bb::CheckTimeSeeingAllReady(99.0, std::vector<double>{99.2, 99.9}), 100.0);
  // Being ready exactly at a check is early enough for it.
  EXPECT_DOUBLE_EQ(bb::CheckTimeSeeingAllReady(99.0, std::vector<double>{100.5}), 100.5);
}

TEST(MatchClockTest, TheTutorialCountsDownZeroSeconds) {
  auto tutorial = bb::MakeMatchRules(bb::GameMapType::Tutorial);
  EXPECT_EQ(tutorial->PreparationTime(3), 0);
  double startsIn = bb::GameStartsIn(50.0, tutorial->PreparationTime(3));
  EXPECT_TRUE(bb::CountdownOver(startsIn, 0, 50.0));
  EXPECT_EQ(bb::MakeMatchRules(bb::GameMapType::Default)->PreparationTime(3), 3);
}

TEST(MatchClockTest, ReadinessNeedsEveryMarkerSet) {
  EXPECT_TRUE(bb::AllPlayersReady(std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(bb::AllPlayersReady(std::vector<int>{0, -1, 0}));
  // With no markers none can be unset, so an empty list counts as ready.
  EXPECT_TRUE(bb::AllPlayersReady(std::vector<int>{}));
}

TEST(MatchClockTest, ClockCountsFromTheStartTime) {
  bb::MatchClock clock;
  clock.startTime = 200.0;
  clock.Check(230.7, 60);
  EXPECT_DOUBLE_EQ(clock.elapsedTime, 30.7);
  EXPECT_NEAR(clock.remainingTime, 29.3, 1e-9);
  // 60 - 30.7 leaves 29.3, shown as whole seconds.
  EXPECT_EQ(clock.RemainingGameTime(), 29);
  clock.Check(260.5, 60);
  EXPECT_EQ(clock.RemainingGameTime(), 0);  // -0.5 is cut toward zero
  EXPECT_LT(clock.remainingTime, 0);
}

}  // namespace
