#include <gtest/gtest.h>

#include <vector>

#include "data/ProtoData.h"
#include "meta/PlayerModel.h"
#include "meta/road/TrophyRoad.h"

namespace {

using bb::MilestoneState;
using bb::PlayerModel;
using bb::ProtoData;
using bb::RewardType;
using bb::TrophyRoad;

// Milestones 10, 30 and 60, out of table order, with a hero unlock on 30.
ProtoData Road() {
  ProtoData data;
  data.TrophyRoadDatas = std::vector<bb::TrophyRoadData>{
      {60, RewardType::Coin, 100}, {10, RewardType::Coin, 50}, {30, RewardType::SniperUnlock, 1}};
  return data;
}

TEST(TrophyRoad, MilestonesShowProgressBetweenThresholdsAndOneNextGoal) {
  ProtoData data = Road();
  PlayerModel profile = PlayerModel::Fresh();
  profile.GiveRewards(RewardType::Trophy, 35);  // a win that passes two milestones at once (sets them collectable)
  profile.SetCollectableMileStones(data);
  TrophyRoad road(profile, data);
  auto milestones = road.Milestones();
  ASSERT_EQ(milestones.size(), 3u);
  struct Expect {
    int milestone, previous;
    float fill;
    MilestoneState state;
    bool goal;
  };
  const Expect expected[] = {{10, 0, 1.0f, MilestoneState::Claimable, false},
                             {30, 10, 1.0f, MilestoneState::Claimable, false},
                             {60, 30, 5.0f / 30.0f, MilestoneState::Locked, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].milestone);
    EXPECT_EQ(milestones[i].milestone, expected[i].milestone);
    EXPECT_EQ(milestones[i].previous, expected[i].previous);
    EXPECT_FLOAT_EQ(milestones[i].Fill(), expected[i].fill);
    EXPECT_EQ(milestones[i].State(), expected[i].state);
    EXPECT_EQ(milestones[i].isNextGoal, expected[i].goal);
  }
}

TEST(TrophyRoad, TwoMilestonesReachedInOneMatchAreClaimedOneByOne) {
  ProtoData data = Road();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 35;
  profile.SetCollectableMileStones(data);
  profile.SetCollectableMileStones(data);  // twice without a claim: every milestone is in the list twice
  ASSERT_EQ(profile.CollectableTrophyRoadMilestones, (std::vector<int>{10, 30, 10, 30}));
  TrophyRoad road(profile, data);
  EXPECT_EQ(TrophyRoad::ScrollTargetIndex(road.Milestones()), 0u);

  auto first = road.Claim(10);
  EXPECT_TRUE(first.claimed);
  EXPECT_EQ(first.reward, RewardType::Coin);
  EXPECT_EQ(first.amount, 50);
  EXPECT_FALSE(first.unlockedHero);
  EXPECT_EQ(profile.Coins, 50);
  EXPECT_EQ(profile.CollectableTrophyRoadMilestones, (std::vector<int>{30, 30}));
  EXPECT_EQ(TrophyRoad::ScrollTargetIndex(road.Milestones()), 1u);

  EXPECT_FALSE(road.Claim(10).claimed) << "a claimed milestone cannot be claimed again";
  EXPECT_EQ(profile.Coins, 50);

  auto second = road.Claim(30);
  EXPECT_TRUE(second.claimed);
  EXPECT_EQ(second.unlockedHero, bb::HeroType::Sniper);
  EXPECT_TRUE(profile.FindHero(bb::HeroType::Sniper)->Unlocked);
  EXPECT_TRUE(profile.CollectableTrophyRoadMilestones.empty());
  EXPECT_EQ(profile.CollectedTrophyRoadMilestones, (std::vector<int>{10, 30}));
  // Both claimed: the road opens on the next goal.
  EXPECT_EQ(TrophyRoad::ScrollTargetIndex(road.Milestones()), 2u);
}

TEST(TrophyRoad, MilestonesThatCannotBeClaimedChangeNothing) {
  ProtoData data = Road();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 35;
  profile.CollectableTrophyRoadMilestones = {10};
  const PlayerModel before = profile;
  TrophyRoad road(profile, data);
  for (int milestone : {60, 30, 11, -1}) {
    SCOPED_TRACE(milestone);
    // 60 is not reached, 30 is reached but was never made collectable, 11 and -1 are no milestones.
    EXPECT_FALSE(road.Claim(milestone).claimed);
    EXPECT_EQ(profile, before);
  }
}

TEST(TrophyRoad, AMilestoneReachedBeforeATrophyLossStaysClaimable) {
  ProtoData data = Road();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 32;
  profile.SetCollectableMileStones(data);
  profile.Trophies = 24;  // lost a match
  TrophyRoad road(profile, data);
  auto milestones = road.Milestones();
  EXPECT_EQ(milestones[1].State(), MilestoneState::Claimable);
  EXPECT_TRUE(milestones[1].isNextGoal);
  EXPECT_FLOAT_EQ(milestones[1].Fill(), 14.0f / 20.0f);
  EXPECT_TRUE(road.Claim(30).claimed);
}

TEST(TrophyRoad, PastTheLastMilestoneTheLastIsTheGoalWithAFullBar) {
  ProtoData data = Road();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Trophies = 500;
  profile.CollectedTrophyRoadMilestones = {10, 30, 60};
  TrophyRoad road(profile, data);
  auto milestones = road.Milestones();
  EXPECT_TRUE(milestones[2].isNextGoal);
  EXPECT_EQ(milestones[2].State(), MilestoneState::Claimed);
  EXPECT_FLOAT_EQ(milestones[2].Fill(), 1.0f);
  EXPECT_EQ(TrophyRoad::ScrollTargetIndex(milestones), 2u);
}

TEST(TrophyRoad, TheMenuHintPrefersAMilestoneToClaimOverTheGoal) {
  ProtoData data = Road();
  struct Case {
    int trophies;
    std::vector<int> collectable, collected;
    bool claimable;
    float fill;
    int goal;
    bool pointer;
  };
  const Case cases[] = {
      {0, {}, {}, false, 0.0f, 10, true},  // a new player: the pointer shows the way
      {5, {}, {}, false, 0.5f, 10, true},
      {35, {10, 30}, {}, true, 1.0f, 10, false},  // the first one waiting to be claimed
      {35, {30}, {10}, true, 1.0f, 30, false},
      {35, {}, {10, 30}, false, 5.0f / 30, 60, false},
      {900, {}, {10, 30, 60}, false, 1.0f, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trophies);
    PlayerModel profile = PlayerModel::Fresh();
    profile.Trophies = c.trophies;
    profile.CollectableTrophyRoadMilestones = c.collectable;
    profile.CollectedTrophyRoadMilestones = c.collected;
    auto hint = TrophyRoad(profile, data).MenuHint();
    EXPECT_EQ(hint.claimable, c.claimable);
    EXPECT_FLOAT_EQ(hint.fill, c.fill);
    EXPECT_EQ(hint.goal, c.goal);
    EXPECT_EQ(hint.showTutorialPointer, c.pointer);
    EXPECT_EQ(hint.trophies, c.trophies);
  }
}

TEST(TrophyRoad, AnEmptyRoadHasNoMilestonesAndNothingToScrollTo) {
  ProtoData data;
  data.TrophyRoadDatas = std::vector<bb::TrophyRoadData>{};
  PlayerModel profile = PlayerModel::Fresh();
  TrophyRoad road(profile, data);
  EXPECT_TRUE(road.Milestones().empty());
  EXPECT_FALSE(TrophyRoad::ScrollTargetIndex(road.Milestones()));
  EXPECT_FALSE(road.MenuHint().claimable);
  EXPECT_FALSE(road.Claim(10).claimed);
}

}  // namespace
