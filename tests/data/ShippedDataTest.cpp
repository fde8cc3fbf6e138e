// The document that ships with the game: it passes the import tool's check, and every lookup the game
// makes on it succeeds.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "SheetsImport.h"
#include "data/ProtoDataLoader.h"
#include "data/ProtoDataValidator.h"
#include "SourceDir.h"

namespace bb {
namespace {

const std::string ShippedPath = std::string(build::SourceDir) + "/assets/data/ProtoData.json";

std::shared_ptr<ProtoData> LoadShipped() {
  ProtoDataLoader& loader = ProtoDataLoader::Instance();
  loader.settings = {};
  loader.LoadLocalData();
  return ProtoData::Instance();
}

TEST(ShippedData, PassesTheImportToolsCheck) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSheetsImport({"--check", ShippedPath}, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str().find("warning:"), std::string::npos) << out.str();
  EXPECT_TRUE(ProtoDataValidator::Validate(*LoadShipped()).Ok());
}

TEST(ShippedData, EveryLookupTheGameMakesSucceeds) {
  std::shared_ptr<ProtoData> data = LoadShipped();
  ASSERT_TRUE(data);
  EXPECT_GT(data->GetConfig<std::int32_t>("MatchMakingTrophyTreshold", -1), 0);
  EXPECT_GT(data->GetConfig<float>("MatchMakingTime", -1), 0);

  std::int32_t roadEnd = data->GetCurrentTrophyData(1 << 30).Milestone;
  EXPECT_GE(roadEnd, 2000);
  ASSERT_TRUE(data->TrophyRoadDatas);
  std::int32_t roadStart = std::min_element(data->TrophyRoadDatas->begin(), data->TrophyRoadDatas->end(), [](const auto& a, const auto& b) {
                             return a.Milestone < b.Milestone;
                           })->Milestone;
  for (std::int32_t trophies = -10; trophies <= roadEnd + 100; trophies += 7) {
    SCOPED_TRACE(trophies);
    // A gain for each of the eight places of a match.
    const auto& bracket = data->GetCurrentRewardData(trophies);
    ASSERT_TRUE(bracket.TrophyGainByPosition);
    EXPECT_GE(bracket.TrophyGainByPosition->size(), 8u);

    // The milestone worked towards lies above the count (until the road is done); the one after it further
    // on, none after the last; the one before it at or below the count, none before the first.
    const TrophyRoadData& current = data->GetCurrentTrophyData(trophies);
    if (trophies < roadEnd) {
      EXPECT_GT(current.Milestone, trophies);
    } else {
      EXPECT_EQ(current.Milestone, roadEnd);
    }
    const TrophyRoadData* next = data->GetNextTrophyData(trophies);
    if (current.Milestone == roadEnd) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_GT(next->Milestone, current.Milestone);
    }
    const TrophyRoadData* previous = data->GetPreviousTrophyData(current.Milestone - 1);
    if (current.Milestone == roadStart) {
      EXPECT_EQ(previous, nullptr);
    } else {
      ASSERT_NE(previous, nullptr);
      EXPECT_LT(previous->Milestone, current.Milestone);
      if (trophies < roadEnd) {
        EXPECT_LE(previous->Milestone, trophies);
      }
    }

    // Every seat's bot gets a profile, the one its id names.
    for (std::int32_t seat = 0; seat < 8; ++seat) {
      std::int32_t id = data->GetHollinAiProfileId(trophies, seat);
      EXPECT_EQ(data->GetHollinAIProfile(id).AiProfileId, id) << "seat " << seat;
    }
  }
  for (HeroType hero : AllHeroTypes) {
    auto row = std::find_if(data->HeroStatDatas->begin(), data->HeroStatDatas->end(), [&](const auto& r) { return r.Hero == hero; });
    ASSERT_NE(row, data->HeroStatDatas->end());
    for (std::int32_t level = 1; level <= 10; ++level) {
      EXPECT_GT(row->AttackAtLevel(level), 0);
      EXPECT_GE(row->HpAtLevel(level), row->HpAtLevel1);
    }
  }
  for (std::int32_t level = 1; level < 10; ++level) {
    EXPECT_EQ(std::count_if(data->HeroUpgradeCostDatas->begin(), data->HeroUpgradeCostDatas->end(),
                            [&](const auto& r) { return r.Level == level; }),
              1)
        << level;
  }
}

TEST(ShippedData, HeroesRewardsAndBotsAreAuthoredAsTheGameExpects) {
  std::shared_ptr<ProtoData> data = LoadShipped();
  auto hero = [&](HeroType type) -> const HeroStatData& {
    return *std::find_if(data->HeroStatDatas->begin(), data->HeroStatDatas->end(), [&](const auto& r) { return r.Hero == type; });
  };
  // The reward texts name the heroes by these names.
  EXPECT_EQ(hero(HeroType::Rifler).Name, "Rolf Ember");
  EXPECT_EQ(hero(HeroType::Sniper).Name, "Tamsin Vole");
  EXPECT_EQ(hero(HeroType::ShotGunner).Name, "Mottlewhisk");
  // Pellets for the shotgun, a three-round burst for the rifle, heavy single shots for the sniper.
  EXPECT_GE(hero(HeroType::ShotGunner).Projectiles, 3);
  EXPECT_EQ(hero(HeroType::Rifler).Projectiles, 3);
  EXPECT_EQ(hero(HeroType::Sniper).Projectiles, 1);
  EXPECT_GT(hero(HeroType::Sniper).AttackAtLevel1, 2 * hero(HeroType::Rifler).AttackAtLevel1);
  for (HeroType type : AllHeroTypes) {
    EXPECT_TRUE(hero(type).Description && hero(type).HeroTypeDescription && hero(type).AttackTypeDescription &&
                hero(type).RangeDescription && hero(type).ReloadTimeDescription);
  }

  std::set<RewardType> kinds;
  std::int32_t riflerUnlock = 0, sniperUnlock = 0;
  for (const auto& milestone : *data->TrophyRoadDatas) {
    kinds.insert(milestone.Reward);
    EXPECT_GT(milestone.Amount, 0);
    if (milestone.Reward == RewardType::RiflerUnlock) riflerUnlock = milestone.Milestone;
    if (milestone.Reward == RewardType::SniperUnlock) sniperUnlock = milestone.Milestone;
  }
  for (RewardType kind : {RewardType::Coin, RewardType::RiflerToken, RewardType::SniperToken, RewardType::ShotgunnerToken,
                          RewardType::Trophy, RewardType::RiflerUnlock, RewardType::SniperUnlock}) {
    EXPECT_TRUE(kinds.count(kind)) << static_cast<int>(kind);
  }
  EXPECT_GT(riflerUnlock, 0);
  EXPECT_LE(riflerUnlock, 200);
  EXPECT_GT(sniperUnlock, 0);
  EXPECT_LE(sniperUnlock, 200);

  // Gains fall with the place; the highest bracket takes trophies from the last places.
  for (const auto& bracket : *data->BattleRoyaleMatchRewardDatas) {
    EXPECT_TRUE(std::is_sorted(bracket.TrophyGainByPosition->rbegin(), bracket.TrophyGainByPosition->rend()));
  }
  EXPECT_LT(data->GetCurrentRewardData(1 << 30).TrophyGainByPosition->back(), 0);
  EXPECT_GT(data->GetCurrentRewardData(0).TrophyGainByPosition->back(), 0);

  EXPECT_GE(data->HollinAIProfiles->size(), 6u);
  const HollinAIProfile& timid = data->GetHollinAIProfile(data->GetHollinAiProfileId(0, 0));
  const HollinAIProfile& sharp = data->GetHollinAIProfile(data->GetHollinAiProfileId(1 << 30, 1));
  EXPECT_GT(timid.ShootingInaccuracy, sharp.ShootingInaccuracy);
  EXPECT_GT(timid.DelayBetweenShotsMin, sharp.DelayBetweenShotsMin);
  EXPECT_LT(timid.HeroLevel, sharp.HeroLevel);
}

}  // namespace
}  // namespace bb
