#pragma once
// The records of the balance tables, one per sheet row, and the two enumerations they use. Field names are
// the property names the sheets' headers use; the shipped document writes the short keys set in
// ProtoDataRecords.cpp. Enumeration numbers are part of the shipped document and must not change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/TypeDescription.h"

namespace bb {

enum class HeroType : std::int32_t { ShotGunner = 0, Rifler = 1, Sniper = 2 };

enum class RewardType : std::int32_t {
  Coin = 0,
  RiflerToken = 1,
  SniperToken = 2,
  ShotgunnerToken = 3,
  Trophy = 4,
  RiflerUnlock = 5,
  SniperUnlock = 6,
  ShotgunnerUnlock = 7,
};

inline constexpr HeroType AllHeroTypes[] = {HeroType::ShotGunner, HeroType::Rifler, HeroType::Sniper};

// One named configuration value, kept as text and converted on every read.
struct ConfigItem {
  std::optional<std::string> Id;
  std::optional<std::string> Value;
};

// Attack at level L is AttackAtLevel1 + AttackIncrement * (L - 1); hit points likewise.
struct HeroStatData {
  HeroType Hero = HeroType::ShotGunner;
  std::optional<std::string> Name;
  std::int32_t AttackAtLevel1 = 0;
  std::int32_t AttackIncrement = 0;
  std::int32_t Projectiles = 0;
  std::int32_t HpAtLevel1 = 0;
  std::int32_t HpIncrement = 0;
  std::int32_t ClipSize = 0;
  float ReloadTime = 0;
  float RateOfFire = 0;
  std::optional<std::string> Description;
  std::optional<std::string> HeroTypeDescription;
  std::optional<std::string> AttackTypeDescription;
  std::optional<std::string> RangeDescription;
  std::optional<std::string> ReloadTimeDescription;

  std::int32_t AttackAtLevel(std::int32_t level) const { return AttackAtLevel1 + AttackIncrement * (level - 1); }
  std::int32_t HpAtLevel(std::int32_t level) const { return HpAtLevel1 + HpIncrement * (level - 1); }
};

// The bracket holds players with fewer trophies than MaxTrophyCount; element 0 is the change for first place.
struct BattleRoyaleMatchRewardData {
  std::int32_t MaxTrophyCount = 0;
  std::optional<std::vector<std::int32_t>> TrophyGainByPosition;
};

// The cost of going from Level to Level + 1, the same for every hero.
struct HeroUpgradeCostData {
  std::int32_t Level = 0;
  std::int32_t TokenCostToNext = 0;
  std::int32_t CoinCostToNext = 0;
};

struct TrophyRoadData {
  std::int32_t Milestone = 0;
  RewardType Reward = RewardType::Coin;
  std::int32_t Amount = 0;
};

// One bot behaviour profile; distances in world units, times in seconds.
struct HollinAIProfile {
  std::int32_t AiProfileId = 0;
  std::int32_t HeroLevel = 0;
  bool DefineHeroType = false;
  bb::HeroType HeroType = bb::HeroType::ShotGunner;
  float ActivityDelayMin = 0;
  float ActivityDelayMax = 0;
  float MovementCloseEnoughDistance = 0;
  float DelayBetweenShotsMin = 0;
  float DelayBetweenShotsMax = 0;
  float ShootingInaccuracy = 0;
  bool CollectCrates = false;
  float CollectCratesMinimumEnemyDistance = 0;
  bool ThrowGrenades = false;
  float ThrowGrenadeDistance = 0;
  bool EvadeGrenades = false;
  bool RunFromKillZone = false;
  float RunFromKillZoneDistanceTrigger = 0;
  float RunFromKillZoneDistanceUntil = 0;
  float StuckDetectionDistancePerFrame = 0;
  float MoveAfterStuckTime = 0;
  float UnstuckTime = 0;
  float RunAwayFromEnemyRandomnessAngle = 0;
  float RunAwayFromEnemyRandomnessAngleTime = 0;
  float RunAwayFromEnemyDistance = 0;
  float JetpackUsageCapacityTreshold = 0;
  float ActivityDelayAtMatchStart = 0;
  float GrenadeDelayAtMatchStart = 0;
};

// The profiles bots use for players with more trophies than TrophyTreshold.
struct HollinAIProfileConfig {
  std::int32_t TrophyTreshold = 0;
  std::optional<std::vector<std::int32_t>> AiProfileIds;
};

template <>
struct EnumTraits<HeroType> {
  static const EnumDescription& Describe();
};
template <>
struct EnumTraits<RewardType> {
  static const EnumDescription& Describe();
};

template <>
struct Reflect<ConfigItem> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<HeroStatData> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<BattleRoyaleMatchRewardData> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<HeroUpgradeCostData> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<TrophyRoadData> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<HollinAIProfile> {
  static const TypeDescription& Type();
};
template <>
struct Reflect<HollinAIProfileConfig> {
  static const TypeDescription& Type();
};

}  // namespace bb
