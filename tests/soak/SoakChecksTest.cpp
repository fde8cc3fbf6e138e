// The soak run's judging: what counts as the clients of one match disagreeing, and as a profile lost.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SoakChecks.h"
#include "engine/storage/KeyValueStore.h"
#include "meta/PlayerModel.h"
#include "support/TempDir.h"

namespace {

// Room and start are fixed, so lines built here all belong to one match. Trophies and played keep
// their defaults; SoakProfileCheck::Check sets them itself.
soak::MatchReportLine Report(int actor, int rank, const std::string& rankings, int cuts, const std::string& terrain) {
  soak::MatchReportLine r;
  r.room = "Soak1";
  r.start = "24.500000";
  r.actor = actor;
  r.rank = rank;
  r.rankings = rankings;
  r.cuts = cuts;
  r.terrain = terrain;
  return r;
}

TEST(SoakReportLine, ReadsTheGamesLineAndRefusesACutOne) {
  auto r = soak::ParseMatchReport(
      "match-report: room Soak2 start 24.886678 actor 3 rank 2 trophies 508 played 1 rankings 3,2,8 cuts 167 "
      "terrain f4fac1573947aa77 ping 31 seconds 80.5");
  ASSERT_TRUE(r);
  // The key keeps the start time as the text stood in the line, with all six decimals.
  EXPECT_EQ(r->Key(), "Soak2 @24.886678");
  EXPECT_EQ(r->actor, 3);
  EXPECT_EQ(r->rank, 2);
  EXPECT_EQ(r->trophies, 508);
  EXPECT_EQ(r->played, 1);
  EXPECT_EQ(r->rankings, "3,2,8");
  EXPECT_EQ(r->cuts, 167);
  EXPECT_EQ(r->terrain, "f4fac1573947aa77");
  EXPECT_EQ(r->ping, 31);
  EXPECT_DOUBLE_EQ(r->seconds, 80.5);
  // Cut off after the trophies. The parser must refuse such a line and not fill the rest with
  // defaults.
  EXPECT_FALSE(soak::ParseMatchReport("match-report: room Soak2 start 24.8 actor 3 rank 2 trophies 508"));
  EXPECT_FALSE(
      soak::ParseMatchReport("match-report: room Soak2 start 1 actor x rank 2 trophies 1 played 1 "
                             "rankings - cuts 1 terrain 0"));
  // Another kind of log line is refused as well.
  EXPECT_FALSE(soak::ParseMatchReport("quick-match: map QuickRoyale rank 3 trophies 10 -> 16"));
}

TEST(SoakMatchVerdict, FlagsWhatTheClientsOfOneMatchCannotBothBelieve) {
  struct Case {
    const char* what;
    std::vector<soak::MatchReportLine> reports;
    int disagreements;
    int comparisons;
    // Rows that leave out the last value expect no collision.
    int collisions = 0;
  };
  // In the first row actors 1 and 2 both report 100 cuts, which gives the one terrain comparison.
  // Actor 3 is at 120 cuts, so its "bb" is held against nobody, and the "-" of actor 1 does not
  // contradict "2,5,1". A shared rank is counted as a collision and not as a disagreement. With -1
  // for rank and cuts nothing is compared, even though the values are equal.
  const std::vector<Case> cases = {
      {"agreeing clients, rankings only where they arrived",
       {Report(1, 3, "-", 100, "aa"), Report(2, 1, "2,5,1", 100, "aa"), Report(3, 2, "2,5,1", 120, "bb")},
       0,
       1},
      {"different cut counts are not compared", {Report(1, 3, "-", 90, "aa"), Report(2, 1, "-", 100, "bb")}, 0, 0},
      {"same cuts, different terrain", {Report(1, 3, "-", 100, "aa"), Report(2, 1, "-", 100, "ab")}, 1, 1},
      {"two clients with one rank", {Report(1, 2, "-", 10, "aa"), Report(2, 2, "-", 11, "aa")}, 0, 0, 1},
      {"undecided ranks do not collide", {Report(1, -1, "-", -1, "0"), Report(2, -1, "-", -1, "0")}, 0, 0},
      {"different published rankings", {Report(1, 1, "1,2,9", 5, "aa"), Report(2, 2, "2,1,9", 6, "aa")}, 1, 0},
  };
  for (const Case& c : cases) {
    const soak::MatchVerdict verdict = soak::JudgeMatch(c.reports);
    EXPECT_EQ(static_cast<int>(verdict.disagreements.size()), c.disagreements) << c.what;
    EXPECT_EQ(verdict.terrainComparisons, c.comparisons) << c.what;
    EXPECT_EQ(static_cast<int>(verdict.rankCollisions.size()), c.collisions) << c.what;
  }
}

// Store writes into prefs.db in the test's own folder and Check has the same folder read back, so
// a test stores first and checks afterwards.
class SoakProfileCheck : public ::testing::Test {
 protected:
  bb::PlayerModel Profile(int played, int trophies) {
    bb::PlayerModel p = bb::PlayerModel::Fresh();
    p.MatchesPlayed = played;
    p.Trophies = trophies;
    return p;
  }
  // The store object is gone when this returns, before Check reads the folder. Another key adds an
  // entry beside the profile and leaves the profile as it is.
  void Store(const std::string& value, const std::string& key = bb::PlayerModel::StoreKey) {
    engine::KeyValueStore store(folder.Path() / "prefs.db");
    store.Set(key, value);
  }
  // An empty answer means the profile is in order; otherwise the text names the problem.
  // lastPlayed is the lower bound for the stored count of matches.
  std::string Check(int reportedPlayed, int reportedTrophies, int lastPlayed) {
    soak::MatchReportLine report = Report(1, 2, "-", 1, "aa");
    report.played = reportedPlayed;
    report.trophies = reportedTrophies;
    return soak::CheckProfile(soak::ReadStoredProfile(folder.Path().string()), report, lastPlayed);
  }
  testing_support::TempDir folder;
};

TEST_F(SoakProfileCheck, TheStoredProfileMustHoldTheReportedMatch) {
  Store(Profile(4, 520).ToJson());
  EXPECT_EQ(Check(4, 520, 3), "");
  // The store is one match ahead (4 against 3), so its 520 trophies are not held against the
  // reported 500.
  EXPECT_EQ(Check(3, 500, 3), "") << "the next match has begun and counts as played";
  EXPECT_NE(Check(4, 530, 3), "") << "trophies of the reported match not stored";
  EXPECT_NE(Check(5, 530, 4), "") << "the reported match is not in the store";
  // The store's 4 is two matches past the reported 2, one more than is allowed.
  EXPECT_NE(Check(2, 500, 2), "") << "more than one match beyond the report";
  // The report agrees with the store completely; only the earlier count of 6 makes this a loss.
  EXPECT_NE(Check(4, 520, 6), "") << "matches played went back";
}

TEST_F(SoakProfileCheck, AMissingUnreadableOrSetAsideProfileIsALoss) {
  EXPECT_NE(Check(1, 0, 0), "") << "no store at all";
  Store("{\"Trophies\":");
  EXPECT_NE(Check(1, 0, 0).find("cannot be read"), std::string::npos);
  Store(Profile(1, 0).ToJson());
  // The profile under its usual key is readable and matches the report, so the extra key alone
  // causes the complaint.
  Store("{}", "PM.unreadable.20261224-180000");
  EXPECT_NE(Check(1, 0, 0).find("unreadable"), std::string::npos);
}

TEST(SoakMemory, GrowthIsAPercentOfTheBaseline) {
  EXPECT_DOUBLE_EQ(soak::GrowthPercent(200, 210), 5.0);
  EXPECT_DOUBLE_EQ(soak::GrowthPercent(200, 190), -5.0);
  // A baseline of zero gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(soak::GrowthPercent(0, 190), 0.0);
}

}  // namespace
