/*
 * Describes the enumerations and table records so that generic code can read, write and copy them
 * without knowing the classes. Each description is a function-local static, built on first use and
 * returned by reference from then on. JsonSerialization walks the properties to fill or write a
 * record, and ProtoData::FillFromObject looks them up by name. The keys and enumeration numbers
 * are therefore part of the data format: changing one means changing the documents that use it.
 */
#include "data/ProtoDataRecords.h"

namespace bb {

const EnumDescription& EnumTraits<HeroType>::Describe() {
  // JSON is written with these numbers, so they must stay in step with the enumeration and with
  // existing documents: a hero stored as 2 reads back as Sniper. Renumbering would silently turn
  // stored heroes into others. The names count too, since they are accepted on reading.
  static const EnumDescription description{"HeroType", {{"ShotGunner", 0}, {"Rifler", 1}, {"Sniper", 2}}};
  return description;
}

const EnumDescription& EnumTraits<RewardType>::Describe() {
  // The hero order here is not that of HeroType: unlocks run Rifler 5, Sniper 6, Shotgunner 7,
  // while HeroType has ShotGunner 0, Rifler 1, Sniper 2. A hero therefore can't be worked out from
  // a reward number by subtraction; ProtoData::IsHeroUnlock maps them case by case.
  static const EnumDescription description{"RewardType",
                                           {{"Coin", 0},
                                            {"RiflerToken", 1},
                                            {"SniperToken", 2},
                                            {"ShotgunnerToken", 3},
                                            {"Trophy", 4},
                                            {"RiflerUnlock", 5},
                                            {"SniperUnlock", 6},
                                            {"ShotgunnerUnlock", 7}}};
  return description;
}

// The short JSON keys keep the shipped document small; the same code means different fields in different
// tables ("L" is the hero, the bracket limit, the level or the milestone).
const TypeDescription& Reflect<ConfigItem>::Type() {
  // ProtoData matches Id exactly, letter case included, although the key "I" itself is matched
  // without regard to case when read.
  static const TypeDescription type = TypeBuilder<ConfigItem>("ConfigItem")
                                          .Property("Id", &ConfigItem::Id, "I")
                                          .Property("Value", &ConfigItem::Value, "V")
                                          .Build();
  return type;
}

const TypeDescription& Reflect<HeroStatData>::Type() {
  using R = HeroStatData;
  // The first string is the property name, the last the JSON key. A row {"L":2,"X1":100} sets Hero
  // to Sniper and AttackAtLevel1 to 100 and leaves the other members as they were. Reading errors
  // show the key, so "HeroStatDatas[1].X1" points to AttackAtLevel1. Keys must stay distinct even
  // when letter case is ignored. Renaming a property breaks a copy by FillFromObject without an
  // exception: it logs a warning and the target field keeps its value.
  static const TypeDescription type = TypeBuilder<R>("HeroStatData")
                                          .Property("Hero", &R::Hero, "L")
                                          .Property("Name", &R::Name, "N")
                                          .Property("AttackAtLevel1", &R::AttackAtLevel1, "X1")
                                          .Property("AttackIncrement", &R::AttackIncrement, "X2")
                                          .Property("Projectiles", &R::Projectiles, "X3")
                                          .Property("HpAtLevel1", &R::HpAtLevel1, "X4")
                                          .Property("HpIncrement", &R::HpIncrement, "X5")
                                          .Property("ClipSize", &R::ClipSize, "X6")
                                          .Property("ReloadTime", &R::ReloadTime, "X7")
                                          .Property("RateOfFire", &R::RateOfFire, "X8")
                                          .Property("Description", &R::Description, "X9")
                                          .Property("HeroTypeDescription", &R::HeroTypeDescription, "A1")
                                          .Property("AttackTypeDescription", &R::AttackTypeDescription, "A2")
                                          .Property("RangeDescription", &R::RangeDescription, "A3")
                                          .Property("ReloadTimeDescription", &R::ReloadTimeDescription, "A4")
                                          .Build();
  return type;
}

const TypeDescription& Reflect<BattleRoyaleMatchRewardData>::Type() {
  using R = BattleRoyaleMatchRewardData;
  // Rows need no particular order in the document, because ProtoData::GetCurrentRewardData sorts
  // them by MaxTrophyCount.
  static const TypeDescription type = TypeBuilder<R>("BattleRoyaleMatchRewardData")
                                          .Property("MaxTrophyCount", &R::MaxTrophyCount, "L")
                                          .Property("TrophyGainByPosition", &R::TrophyGainByPosition, "X1")
                                          .Build();
  return type;
}

const TypeDescription& Reflect<HeroUpgradeCostData>::Type() {
  using R = HeroUpgradeCostData;
  // One row prices the step from Level to the next, so a row with level 3 is the cost of going
  // from 3 to 4. The highest level needs no row: FindHeroUpgradeCostData answers nullptr for it.
  static const TypeDescription type = TypeBuilder<R>("HeroUpgradeCostData")
                                          .Property("Level", &R::Level, "L")
                                          .Property("TokenCostToNext", &R::TokenCostToNext, "T")
                                          .Property("CoinCostToNext", &R::CoinCostToNext, "C")
                                          .Build();
  return type;
}

const TypeDescription& Reflect<TrophyRoadData>::Type() {
  using R = TrophyRoadData;
  // "T" holds a RewardType number here, not a token cost as in the upgrade table. A row
  // {"L":50,"T":5,"C":1} means milestone 50 with reward RiflerUnlock and amount 1.
  static const TypeDescription type = TypeBuilder<R>("TrophyRoadData")
                                          .Property("Milestone", &R::Milestone, "L")
                                          .Property("Reward", &R::Reward, "T")
                                          .Property("Amount", &R::Amount, "C")
                                          .Build();
  return type;
}

const TypeDescription& Reflect<HollinAIProfile>::Type() {
  using R = HollinAIProfile;
  // No short keys are given for this table. AiProfileId is what ProtoData::GetHollinAIProfile
  // searches for, and the first row wins if two share an id. The order of the calls is also the
  // order in which members are written to JSON.
  static const TypeDescription type =
      TypeBuilder<R>("HollinAIProfile")
          .Property("AiProfileId", &R::AiProfileId)
          .Property("HeroLevel", &R::HeroLevel)
          .Property("DefineHeroType", &R::DefineHeroType)
          .Property("HeroType", &R::HeroType)
          .Property("ActivityDelayMin", &R::ActivityDelayMin)
          .Property("ActivityDelayMax", &R::ActivityDelayMax)
          .Property("MovementCloseEnoughDistance", &R::MovementCloseEnoughDistance)
          .Property("DelayBetweenShotsMin", &R::DelayBetweenShotsMin)
          .Property("DelayBetweenShotsMax", &R::DelayBetweenShotsMax)
          .Property("ShootingInaccuracy", &R::ShootingInaccuracy)
          .Property("CollectCrates", &R::CollectCrates)
          .Property("CollectCratesMinimumEnemyDistance", &R::CollectCratesMinimumEnemyDistance)
          .Property("ThrowGrenades", &R::ThrowGrenades)
          .Property("ThrowGrenadeDistance", &R::ThrowGrenadeDistance)
          .Property("EvadeGrenades", &R::EvadeGrenades)
          .Property("RunFromKillZone", &R::RunFromKillZone)
          .Property("RunFromKillZoneDistanceTrigger", &R::RunFromKillZoneDistanceTrigger)
          .Property("RunFromKillZoneDistanceUntil", &R::RunFromKillZoneDistanceUntil)
          .Property("StuckDetectionDistancePerFrame", &R::StuckDetectionDistancePerFrame)
          .Property("MoveAfterStuckTime", &R::MoveAfterStuckTime)
          .Property("UnstuckTime", &R::UnstuckTime)
          .Property("RunAwayFromEnemyRandomnessAngle", &R::RunAwayFromEnemyRandomnessAngle)
          .Property("RunAwayFromEnemyRandomnessAngleTime", &R::RunAwayFromEnemyRandomnessAngleTime)
          .Property("RunAwayFromEnemyDistance", &R::RunAwayFromEnemyDistance)
          .Property("JetpackUsageCapacityTreshold", &R::JetpackUsageCapacityTreshold)
          .Property("ActivityDelayAtMatchStart", &R::ActivityDelayAtMatchStart)
          .Property("GrenadeDelayAtMatchStart", &R::GrenadeDelayAtMatchStart)
          .Build();
  return type;
}

const TypeDescription& Reflect<HollinAIProfileConfig>::Type() {
  using R = HollinAIProfileConfig;
  // One row must have TrophyTreshold 0, or ProtoData::GetHollinAIProfileConfig throws for every
  // count. The order inside AiProfileIds matters because callers pick from it by index, and each
  // id needs a row in the HollinAIProfile table for GetHollinAIProfile to find it. A row whose
  // list is missing or empty still reads, but throws once an id is asked of it.
  static const TypeDescription type = TypeBuilder<R>("HollinAIProfileConfig")
                                          .Property("TrophyTreshold", &R::TrophyTreshold)
                                          .Property("AiProfileIds", &R::AiProfileIds)
                                          .Build();
  return type;
}

}  // namespace bb
