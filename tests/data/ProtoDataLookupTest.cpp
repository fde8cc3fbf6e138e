// The trophy, reward and bot-profile lookups, as tables of cases over small hand-made tables.
#include <gtest/gtest.h>

#include <set>

#include "data/ProtoData.h"

namespace bb {
namespace {

// Checks how ProtoData picks rows out of its tables. Each case fills an optional table by hand,
// often out of order and with duplicate keys, then asks for rows at and around the limits. The
// trophy and reward lookups work in ascending order, while the hero and bot lookups search by key.
// The error cases separate a table that was never set, which throws DataMissingTableError, from
// one that is present but empty or lacks the row. Road and BotData build the shared sample tables.
std::vector<TrophyRoadData> Road(std::initializer_list<std::int32_t> milestones) {
  std::vector<TrophyRoadData> road;
  std::int32_t amount = 1;
  for (std::int32_t milestone : milestones) road.push_back({milestone, RewardType::Coin, amount++});
  return road;
}

struct TrophyCase {
  std::int32_t trophies;
  std::int32_t current;
  std::optional<std::int32_t> next;
  std::optional<std::int32_t> previous;
};

// The current milestone is the lowest one strictly above the trophies, so exactly 10 trophies
// already aim at 30, with 60 next and 10 previous. Once 60 is reached the last row stays current,
// and both neighbours are null, even the previous one.
TEST(ProtoDataTrophyRoad, CurrentNextAndPreviousMilestonesWhateverTheTableOrder) {
  const TrophyCase cases[] = {
      {-5, 10, 30, std::nullopt}, {0, 10, 30, std::nullopt}, {9, 10, 30, std::nullopt},
      {10, 30, 60, 10},           {29, 30, 60, 10},          {30, 60, std::nullopt, 30},
      {45, 60, std::nullopt, 30}, {59, 60, std::nullopt, 30}, {60, 60, std::nullopt, std::nullopt},
      {5000, 60, std::nullopt, std::nullopt},
  };
  // The same milestones come in three orders, so a lookup that relied on the table being sorted
  // would fail here.
  for (auto order : {Road({10, 30, 60}), Road({60, 10, 30}), Road({30, 60, 10})}) {
    ProtoData data;
    data.TrophyRoadDatas = order;
    for (const auto& c : cases) {
      SCOPED_TRACE("trophies " + std::to_string(c.trophies));
      EXPECT_EQ(data.GetCurrentTrophyData(c.trophies).Milestone, c.current);
      const TrophyRoadData* next = data.GetNextTrophyData(c.trophies);
      const TrophyRoadData* previous = data.GetPreviousTrophyData(c.trophies);
      // A null pointer is turned into nullopt so that "no such milestone" can be compared and
      // printed like a number.
      EXPECT_EQ(next ? std::optional(next->Milestone) : std::nullopt, c.next);
      EXPECT_EQ(previous ? std::optional(previous->Milestone) : std::nullopt, c.previous);
    }
  }
}

TEST(ProtoDataTrophyRoad, EqualMilestonesKeepTheirTableOrder) {
  ProtoData data;
  // Amount tells the equal rows apart. Ordered stably by milestone the amounts run 2, 3, 1, 4, so
  // with 10 trophies the current row is the first 20 (amount 1) and the previous is the second 10
  // (amount 3).
  data.TrophyRoadDatas = {{20, RewardType::Coin, 1}, {10, RewardType::Trophy, 2}, {10, RewardType::Coin, 3},
                          {20, RewardType::SniperUnlock, 4}};
  EXPECT_EQ(data.GetCurrentTrophyData(0).Amount, 2);
  EXPECT_EQ(data.GetNextTrophyData(0)->Amount, 3);
  EXPECT_EQ(data.GetCurrentTrophyData(10).Amount, 1);
  EXPECT_EQ(data.GetPreviousTrophyData(10)->Amount, 3);
  // Every milestone reached: the last row of the ordered copy.
  EXPECT_EQ(data.GetCurrentTrophyData(99).Amount, 4);
}

TEST(ProtoDataTrophyRoad, EmptyAndMissingRoads) {
  ProtoData data;
  EXPECT_THROW(data.GetCurrentTrophyData(0), DataMissingTableError);
  EXPECT_THROW(data.GetNextTrophyData(0), DataMissingTableError);
  EXPECT_THROW(data.GetPreviousTrophyData(0), DataMissingTableError);
  // From here the table exists but has no rows. The current lookup returns a reference and must
  // throw, while the other two can answer with null.
  data.TrophyRoadDatas.emplace();
  EXPECT_THROW(data.GetCurrentTrophyData(0), DataIndexOutOfRangeError);
  EXPECT_EQ(data.GetNextTrophyData(0), nullptr);
  EXPECT_EQ(data.GetPreviousTrophyData(0), nullptr);
}

TEST(ProtoDataRewards, BracketIsTheLowestLimitAboveTheTrophies) {
  ProtoData data;
  // The limit 300 appears twice to fix which row wins: from 100 to 299 trophies the earlier one
  // (gain 3) is the first limit above, and from 300 on the fallback takes the later one (gain 4).
  data.BattleRoyaleMatchRewardDatas = {{300, std::vector<std::int32_t>{3}}, {100, std::vector<std::int32_t>{1}},
                                       {300, std::vector<std::int32_t>{4}}};
  // Past every limit the highest bracket is the last row of the ordered copy: the later of the equal ones.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, 1}, {0, 1}, {99, 1}, {100, 3}, {299, 3}, {300, 4}, {5000, 4}};
  for (auto [trophies, firstGain] : cases) {
    SCOPED_TRACE(trophies);
    EXPECT_EQ(data.GetCurrentRewardData(trophies).TrophyGainByPosition->front(), firstGain);
  }
  ProtoData empty;
  EXPECT_THROW(empty.GetCurrentRewardData(0), DataMissingTableError);
  empty.BattleRoyaleMatchRewardDatas.emplace();
  EXPECT_THROW(empty.GetCurrentRewardData(0), DataIndexOutOfRangeError);
}

TEST(ProtoDataRewards, OnlyTheThreeUnlocksUnlockAHero) {
  // The hero is reported even when nothing is unlocked, and is then Rifler. The value 42 is no
  // member of the enumeration and must behave like an ordinary reward.
  const std::tuple<RewardType, bool, HeroType> cases[] = {
      {RewardType::Coin, false, HeroType::Rifler},
      {RewardType::RiflerToken, false, HeroType::Rifler},
      {RewardType::SniperToken, false, HeroType::Rifler},
      {RewardType::ShotgunnerToken, false, HeroType::Rifler},
      {RewardType::Trophy, false, HeroType::Rifler},
      {RewardType::RiflerUnlock, true, HeroType::Rifler},
      {RewardType::SniperUnlock, true, HeroType::Sniper},
      {RewardType::ShotgunnerUnlock, true, HeroType::ShotGunner},
      {static_cast<RewardType>(42), false, HeroType::Rifler},
  };
  for (auto [reward, unlocks, hero] : cases) {
    // Starts as Sniper so that a call which leaves the output untouched shows up in the rows that
    // expect another hero.
    HeroType reported = HeroType::Sniper;
    EXPECT_EQ(ProtoData::IsHeroUnlock(reward, reported), unlocks) << static_cast<int>(reward);
    EXPECT_EQ(reported, hero) << static_cast<int>(reward);
  }
}

TEST(ProtoDataHeroes, RowsByHeroAndCostsByLevel) {
  ProtoData data;
  EXPECT_THROW(data.GetHeroStatData(HeroType::Rifler), DataMissingTableError);
  // A missing cost table throws, but a level with no row in an existing table gives null, as level
  // 3 does below. GetHeroStatData throws in both situations, with different error types.
  EXPECT_THROW(data.FindHeroUpgradeCostData(1), DataMissingTableError);
  HeroStatData first, second, sniper;
  first.Hero = second.Hero = HeroType::Rifler;
  first.AttackAtLevel1 = 18;
  first.AttackIncrement = 2;
  first.HpAtLevel1 = 360;
  first.HpIncrement = 24;
  second.AttackAtLevel1 = 99;
  sniper.Hero = HeroType::Sniper;
  // Two Rifler rows are present and the first must win, so an attack of 99 would mean that the
  // later one was taken. The doubled level 1 in the cost table does the same.
  data.HeroStatDatas = {sniper, first, second};
  data.HeroUpgradeCostDatas = {{1, 10, 25}, {2, 20, 50}, {1, 99, 99}};
  const HeroStatData& rifler = data.GetHeroStatData(HeroType::Rifler);
  EXPECT_EQ(rifler.AttackAtLevel1, 18);
  EXPECT_EQ(rifler.AttackAtLevel(1), 18);
  // Growth starts after level 1: 18 + 9 * 2 = 36 for attack at level 10, and 360 + 2 * 24 = 408
  // for health at level 3.
  EXPECT_EQ(rifler.AttackAtLevel(10), 36);
  EXPECT_EQ(rifler.HpAtLevel(3), 408);
  EXPECT_THROW(data.GetHeroStatData(HeroType::ShotGunner), DataNoElementError);
  EXPECT_EQ(data.FindHeroUpgradeCostData(1)->TokenCostToNext, 10);
  EXPECT_EQ(data.FindHeroUpgradeCostData(2)->CoinCostToNext, 50);
  EXPECT_EQ(data.FindHeroUpgradeCostData(3), nullptr);
}

// Builds unsorted profile sets in which the thresholds 0 and 200 both occur twice, plus four
// profiles with id 7 repeated. Some listed ids, such as 5 and 9, have no profile, which is enough
// for cases that only look at the sets.
ProtoData BotData() {
  ProtoData data;
  data.HollinAIProfileConfigs = {{200, std::vector<std::int32_t>{2}},
                                 {0, std::vector<std::int32_t>{4, 7}},
                                 {500, std::vector<std::int32_t>{5}},
                                 {200, std::vector<std::int32_t>{3}},
                                 {0, std::vector<std::int32_t>{9}}};
  data.HollinAIProfiles.emplace();
  for (std::int32_t id : {4, 7, 2, 7}) {
    HollinAIProfile profile;
    profile.AiProfileId = id;
    // The level is the row's position counted from 1, so it shows which of the two profiles with
    // id 7 was returned.
    profile.HeroLevel = static_cast<std::int32_t>(data.HollinAIProfiles->size()) + 1;
    data.HollinAIProfiles->push_back(profile);
  }
  return data;
}

TEST(ProtoDataBots, ProfileSetIsTheHighestThresholdStrictlyBelowTheTrophies) {
  ProtoData data = BotData();
  // 200 trophies still use the set at 0, and 201 is the first count to reach the set at 200. At 0
  // and below no threshold is strictly lower, so the set at 0 serves as the base. Of equal
  // thresholds the first row wins: 4 rather than 9, and 2 rather than 3.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {-10, 4}, {0, 4}, {1, 4}, {200, 4}, {201, 2}, {500, 2}, {501, 5}, {100000, 5}};
  for (auto [trophies, firstId] : cases) {
    SCOPED_TRACE(trophies);
    EXPECT_EQ(data.GetHollinAIProfileConfig(trophies).AiProfileIds->front(), firstId);
  }
}

TEST(ProtoDataBots, ProfileIdByIndexOrDrawnWhenOutside) {
  ProtoData data = BotData();
  std::vector<std::pair<int, int>> draws;
  // Stands in for the random source and records its bounds. The upper bound is exclusive, so hi -
  // 1 picks the last id of the set.
  auto range = [&](int lo, int hi) {
    draws.emplace_back(lo, hi);
    return hi - 1;
  };
  EXPECT_EQ(data.GetHollinAiProfileId(0, 0, range), 4);
  EXPECT_EQ(data.GetHollinAiProfileId(0, 1, range), 7);
  // An index inside the set must not use up a random draw.
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(data.GetHollinAiProfileId(0, 2, range), 7);
  EXPECT_EQ(data.GetHollinAiProfileId(0, -1, range), 7);
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));

  std::set<std::int32_t> seen;
  // With no range argument the default source draws. Index 5 is outside the two ids, so each call
  // draws, and 200 calls make it very unlikely that an evenly drawn id never appears.
  for (int i = 0; i < 200; ++i) seen.insert(data.GetHollinAiProfileId(0, 5));
  EXPECT_EQ(seen, (std::set<std::int32_t>{4, 7}));
}

TEST(ProtoDataBots, ProfileByIdIsTheFirstMatch) {
  ProtoData data = BotData();
  EXPECT_EQ(data.GetHollinAIProfile(7).HeroLevel, 2);
  EXPECT_EQ(data.GetHollinAIProfile(2).HeroLevel, 3);
}

TEST(ProtoDataBots, FailuresNameWhatIsMissing) {
  ProtoData data = BotData();
  // Caught by hand because the message matters too: it has to contain the id that was asked for.
  try {
    data.GetHollinAIProfile(99);
    FAIL() << "no profile 99";
  } catch (const DataNoElementError& error) {
    EXPECT_NE(std::string(error.what()).find("99"), std::string::npos);
  }
  // Although 100 lies below 500, the lookup fails, because a table without a row at threshold 0 is
  // refused.
  data.HollinAIProfileConfigs = {{100, std::vector<std::int32_t>{1}}};
  EXPECT_THROW(data.GetHollinAIProfileConfig(500), DataNoElementError);
  // 5 trophies reach the set with an empty list and 50 the set with no list at all. Neither has
  // anything to draw from, so both throw instead of calling the random source.
  data.HollinAIProfileConfigs = {{0, std::vector<std::int32_t>{}}, {10, std::nullopt}};
  EXPECT_THROW(data.GetHollinAiProfileId(5, 0), DataIndexOutOfRangeError);
  EXPECT_THROW(data.GetHollinAiProfileId(50, 0), DataIndexOutOfRangeError);
  ProtoData empty;
  EXPECT_THROW(empty.GetHollinAIProfileConfig(0), DataMissingTableError);
  EXPECT_THROW(empty.GetHollinAIProfile(0), DataMissingTableError);
}

}  // namespace
}  // namespace bb
