/*
 * Checks how a rank becomes a trophy change and what that change does to a profile. The tests
 * share the small tables built by Data() and start from a fresh profile. CountMatchStart runs
 * before ApplyMatchResult, because the start raises the ordinal that the result's payload repeats
 * and supplies the hero text handed on to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/DataErrors.h"
#include "match/MatchReward.h"

namespace {

using bb::PlayerModel;
using bb::RewardType;

// A gain sits at rank minus one in its row of eight. The milestones are out of order too, so a
// lookup that relied on sorted tables would fail here.
bb::ProtoData Data() {
  bb::ProtoData data;
  // Table order differs from bracket order on purpose: the bracket is picked by MaxTrophyCount.
  data.BattleRoyaleMatchRewardDatas = std::vector<bb::BattleRoyaleMatchRewardData>{
      {300, std::vector<int>{20, 12, 6, 2, 0, -2, -4, -6}},
      {100, std::vector<int>{30, 20, 10, 5, 3, 1, 0, 0}},
  };
  data.TrophyRoadDatas = std::vector<bb::TrophyRoadData>{
      {110, RewardType::Coin, 50}, {100, RewardType::SniperUnlock, 1}, {500, RewardType::RiflerToken, 5}};
  return data;
}

TEST(MatchRewardTest, TheGainComesFromTheBracketOfTheCountBeforeIt) {
  bb::ProtoData data = Data();
  struct Case {
    int trophies;
    int rank;
    int gain;
  } cases[] = {
      {0, 1, 30}, {99, 1, 30}, {99, 8, 0},  // below 100: the 100 bracket
      {100, 1, 20},                         // exactly at a bound: the next bracket
      {100, 6, -2}, {299, 8, -6}, {300, 1, 20}, {5000, 3, 6},  // past the last bound: the highest bracket
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.trophies << " trophies, rank " << c.rank);
    // With 99 trophies, rank 1 reads the first entry of the 100 row, 30. With 100, rank 6 reads
    // the sixth entry of the 300 row, -2.
    EXPECT_EQ(bb::TrophyGainFor(data, c.trophies, c.rank), c.gain);
  }
}

TEST(MatchRewardTest, ARankWithoutAGainIsAnErrorNotARead) {
  bb::ProtoData data = Data();
  // Rank 9 would be index 8 in a row of eight, and rank 0 would be index -1.
  EXPECT_THROW(bb::TrophyGainFor(data, 0, 9), bb::DataIndexOutOfRangeError);
  EXPECT_THROW(bb::TrophyGainFor(data, 0, 0), bb::DataIndexOutOfRangeError);

  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 95;
  // The gain must be looked up before the profile is written, so a bad rank leaves the whole model
  // as it was.
  EXPECT_THROW(bb::ApplyMatchResult(profile, data, 9, "Rifler:1"), bb::DataIndexOutOfRangeError);
  EXPECT_EQ(profile, [] {
    PlayerModel unchanged = PlayerModel::Fresh();
    unchanged.Trophies = 95;
    return unchanged;
  }());
}

TEST(MatchRewardTest, TheResultAddsTrophiesMakesMilestonesCollectableAndReportsThem) {
  bb::ProtoData data = Data();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 95;
  profile.CollectedTrophyRoadMilestones = {100};

  bb::MatchStartPayload start = bb::CountMatchStart(profile);
  EXPECT_EQ(start, (bb::MatchStartPayload{1, 95, "ShotGunner:1"}));

  // 95 is in the 100 bracket, although second place lifts it past 100 (where second place gives 12).
  bb::MatchRewardResult result = bb::ApplyMatchResult(profile, data, 2, start.heroAndLevel);
  EXPECT_EQ(result.trophyAmount, 20);
  EXPECT_EQ(profile.Trophies, 115);
  // 95 + 20 = 115 reaches 110 but not 500.
  EXPECT_EQ(profile.CollectableTrophyRoadMilestones, std::vector<int>{110});  // 100 was already claimed
  EXPECT_EQ(result.payload, (bb::MatchResultPayload{1, 115, "ShotGunner:1", 2}));

  // A later result appends a reached, unclaimed milestone again, and a bracket can take trophies.
  bb::CountMatchStart(profile);
  profile.Trophies = 300;
  result = bb::ApplyMatchResult(profile, data, 8, "ShotGunner:1");
  EXPECT_EQ(result.trophyAmount, -6);
  EXPECT_EQ(profile.Trophies, 294);
  // 294 is still past 110, and the check looks at the claimed milestones, not at those already
  // collectable, hence the duplicate.
  EXPECT_EQ(profile.CollectableTrophyRoadMilestones, (std::vector<int>{110, 110}));
  EXPECT_EQ(result.payload.matchOrdinal, 2);
}

TEST(MatchRewardTest, HeroAndLevelNamesTheSelectedHero) {
  EXPECT_EQ(bb::HeroAndLevel(bb::HeroType::Sniper, 4), "Sniper:4");
  PlayerModel profile = PlayerModel::Fresh();
  for (auto& hero : profile.HeroModels) hero.Selected = hero.HeroType == bb::HeroType::Rifler;
  profile.FindHero(bb::HeroType::Rifler)->Level = 7;
  EXPECT_EQ(bb::SelectedHeroAndLevel(profile), "Rifler:7");
  for (auto& hero : profile.HeroModels) hero.Selected = false;
  // With no hero selected there is no text, rather than a default hero.
  EXPECT_EQ(bb::SelectedHeroAndLevel(profile), std::nullopt);
}

}  // namespace
