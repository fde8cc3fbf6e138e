/*
 * Answers questions about the balance tables. Table lookups go through Require, so an absent table
 * throws before a row is read. Exact-match lookups scan in table order and return the first hit,
 * while the bracket and trophy-road lookups order pointers to the rows first, so the tables may be
 * stored in any order. The references and pointers handed back point into the tables of this
 * object: keep the ProtoData alive for as long as they are used.
 */
#include "data/ProtoData.h"

#include <algorithm>
#include <cctype>

#include "data/ProtoDataLoader.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"

namespace bb {
namespace {

constexpr std::string_view LogModule = "ProtoData";

// Rows ordered by a key with a stable sort, so rows with equal keys keep their table order.
template <typename Row, typename Key>
std::vector<const Row*> SortedBy(const std::vector<Row>& rows, Key key) {
  // Pointers, not copies: callers return *row, which must refer to the table's own row and not to
  // something that dies with this local vector. The table must not change while the pointers are
  // in use.
  std::vector<const Row*> sorted;
  sorted.reserve(rows.size());
  for (const Row& row : rows) sorted.push_back(&row);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Row* a, const Row* b) { return key(*a) < key(*b); });
  return sorted;
}

// Position of the first milestone above the count in the ordered road, or its size when there is none.
std::size_t FirstMilestoneAbove(const std::vector<const TrophyRoadData*>& road, std::int32_t trophies) {
  // Strictly above, so a count equal to a milestone has reached it. With milestones 10, 50, 100 a
  // count of 50 gives position 2, and 100 gives 3, the size. This relies on the road being in
  // ascending order.
  auto found = std::find_if(road.begin(), road.end(), [&](const TrophyRoadData* row) { return row->Milestone > trophies; });
  return static_cast<std::size_t>(found - road.begin());
}

}  // namespace

std::string UpperFirst(std::string_view name) {
  std::string result(name);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold. Only the first byte changes: "clipSize" becomes "ClipSize", the
  // form in which config ids and property names are looked up.
  if (!result.empty()) result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  return result;
}

const TypeDescription& Reflect<ProtoData>::Type() {
  using D = ProtoData;
  // Built on the first call and shared afterwards. The first string names the table in the JSON
  // document, as in the error path "HeroStatDatas[1].X1"; the name in braces is the sheet's, and
  // the two can differ.
  static const TypeDescription type =
      TypeBuilder<D>("ProtoData")
          .Sheet("ConfigItems", &D::ConfigItems, {"Config", false})
          .Sheet("HeroStatDatas", &D::HeroStatDatas, {"HeroStats", false})
          .Sheet("BattleRoyaleMatchRewardDatas", &D::BattleRoyaleMatchRewardDatas, {"BattleRoyaleMatchRewards", false})
          .Sheet("HeroUpgradeCostDatas", &D::HeroUpgradeCostDatas, {"HeroUpgradeCost", false})
          .Sheet("HollinAIProfiles", &D::HollinAIProfiles, {"HollinAIProfiles", false})
          .Sheet("HollinAIProfileConfigs", &D::HollinAIProfileConfigs, {"HollinAIProfileConfig", false})
          .Sheet("TrophyRoadDatas", &D::TrophyRoadDatas, {"TrophyRoad", false})
          .Build();
  return type;
}

std::shared_ptr<ProtoData> ProtoData::Instance() { return ProtoDataLoader::Instance().Data(); }

const ConfigItem* ProtoData::FindConfigItem(std::string_view id) const {
  // An absent table throws here even when the caller passed a default; defaults only cover an id
  // missing from a table that is present. Items without an Id are skipped.
  for (const ConfigItem& item : Require(ConfigItems, "ConfigItems")) {
    if (item.Id && *item.Id == id) return &item;
  }
  return nullptr;
}

void ProtoData::WarnNoConfigValue(std::string_view prefix, std::string_view name) {
  engine::Log::Warning(LogModule, "No config value found for {}{}", prefix, name);
}

void ProtoData::WarnNoProperty(std::string_view name, std::string_view typeName) {
  engine::Log::Warning(LogModule, "No property '{}' in type '{}'", name, typeName);
}

void ProtoData::SetFieldFromText(const ElementType& type, std::string_view text, std::int32_t accuracy,
                                 Value& out) const {
  // Accuracy is a divisor for values stored scaled up: the text "250" with accuracy 100 gives 2.5,
  // which is then converted to the field's type. This test comes first, so it applies whatever the
  // field's type; at 1 or less the text is used unscaled.
  if (accuracy > 1) {
    out = ValueFromDouble(type, ParseDouble(text) / accuracy);
  } else if (type.type == ValueType::String) {
    out = std::string(text);
  } else {
    out = ValueFromText(type, text);
  }
}

const BattleRoyaleMatchRewardData& ProtoData::GetCurrentRewardData(std::int32_t instanceTrophies) const {
  const auto& table = Require(BattleRoyaleMatchRewardDatas, "BattleRoyaleMatchRewardDatas");
  // Guards the sorted.back() at the end, which is undefined on an empty vector.
  if (table.empty()) throw DataIndexOutOfRangeError("BattleRoyaleMatchRewardDatas is empty: no trophy bracket");
  auto sorted = SortedBy(table, [](const BattleRoyaleMatchRewardData& row) { return row.MaxTrophyCount; });
  for (const auto* row : sorted) {
    // MaxTrophyCount is exclusive: with brackets 100, 200, 300 a count of 100 already falls in the
    // 200 bracket, and 300 or more falls through to the last one.
    if (row->MaxTrophyCount > instanceTrophies) return *row;
  }
  return *sorted.back();
}

const TrophyRoadData& ProtoData::GetCurrentTrophyData(std::int32_t currentTrophies) const {
  const auto& table = Require(TrophyRoadDatas, "TrophyRoadDatas");
  if (table.empty()) throw DataIndexOutOfRangeError("TrophyRoadDatas is empty: no trophy-road milestone");
  auto road = SortedBy(table, [](const TrophyRoadData& row) { return row.Milestone; });
  std::size_t current = FirstMilestoneAbove(road, currentTrophies);
  return current < road.size() ? *road[current] : *road.back();
}

const TrophyRoadData* ProtoData::GetNextTrophyData(std::int32_t currentTrophies) const {
  auto road = SortedBy(Require(TrophyRoadDatas, "TrophyRoadDatas"), [](const TrophyRoadData& row) { return row.Milestone; });
  std::size_t current = FirstMilestoneAbove(road, currentTrophies);
  // Adding to current, not subtracting from size(), keeps the unsigned arithmetic from wrapping on
  // an empty road, which gives nullptr here and no exception. With milestones 10, 50, 100 a count
  // of 10 yields 100, and a count of 50 yields nullptr.
  return current + 1 < road.size() ? road[current + 1] : nullptr;
}

const TrophyRoadData* ProtoData::GetPreviousTrophyData(std::int32_t currentTrophies) const {
  auto road = SortedBy(Require(TrophyRoadDatas, "TrophyRoadDatas"), [](const TrophyRoadData& row) { return row.Milestone; });
  std::size_t current = FirstMilestoneAbove(road, currentTrophies);
  // With milestones 10, 50, 100 a count of 50 yields 50 itself, and 5 yields nullptr. A count of
  // 100 puts current at the size and also yields nullptr, while 99 yields 50.
  return current > 0 && current < road.size() ? road[current - 1] : nullptr;
}

const HeroStatData& ProtoData::GetHeroStatData(HeroType hero) const {
  for (const auto& row : Require(HeroStatDatas, "HeroStatDatas")) {
    if (row.Hero == hero) return row;
  }
  throw DataNoElementError("No HeroStatData for hero type " + std::to_string(static_cast<std::int32_t>(hero)));
}

const HeroUpgradeCostData* ProtoData::FindHeroUpgradeCostData(std::int32_t level) const {
  for (const auto& row : Require(HeroUpgradeCostDatas, "HeroUpgradeCostDatas")) {
    if (row.Level == level) return &row;
  }
  return nullptr;
}

bool ProtoData::IsHeroUnlock(RewardType rewardType, HeroType& heroType) {
  switch (rewardType) {
    case RewardType::ShotgunnerUnlock: heroType = HeroType::ShotGunner; return true;
    case RewardType::SniperUnlock: heroType = HeroType::Sniper; return true;
    case RewardType::RiflerUnlock: heroType = HeroType::Rifler; return true;
    // RiflerUnlock writes the same hero, so only the returned bool tells a real unlock from this
    // fallback.
    default: heroType = HeroType::Rifler; return false;
  }
}

const HollinAIProfileConfig& ProtoData::GetHollinAIProfileConfig(std::int32_t trophyCount) const {
  const auto& table = Require(HollinAIProfileConfigs, "HollinAIProfileConfigs");
  auto base = std::find_if(table.begin(), table.end(), [](const auto& row) { return row.TrophyTreshold == 0; });
  if (base == table.end()) throw DataNoElementError("No HollinAIProfileConfig has TrophyTreshold 0");
  const HollinAIProfileConfig* choice = &*base;
  for (const auto& row : table) {
    // Starting from the threshold-0 set, a row must beat the current choice and still lie below
    // the count, so one pass works in any row order. With thresholds 0, 100, 300 a count of 300
    // picks 100, and 301 picks 300. On equal thresholds the earlier row stays.
    if (row.TrophyTreshold < trophyCount && row.TrophyTreshold > choice->TrophyTreshold) choice = &row;
  }
  return *choice;
}

const HollinAIProfile& ProtoData::GetHollinAIProfile(std::int32_t profileId) const {
  for (const auto& profile : Require(HollinAIProfiles, "HollinAIProfiles")) {
    if (profile.AiProfileId == profileId) return profile;
  }
  throw DataNoElementError("No HollinAIProfile has AiProfileId " + std::to_string(profileId));
}

std::int32_t ProtoData::GetHollinAiProfileId(std::int32_t trophyCount, std::int32_t index) const {
  return GetHollinAiProfileId(trophyCount, index, [](int lo, int hi) { return engine::Random::Range(lo, hi); });
}

std::int32_t ProtoData::GetHollinAiProfileId(std::int32_t trophyCount, std::int32_t index, const IntRange& range) const {
  const HollinAIProfileConfig& set = GetHollinAIProfileConfig(trophyCount);
  // An absent id list counts as an empty one, so both end in the exception below.
  std::size_t count = set.AiProfileIds ? set.AiProfileIds->size() : 0;
  if (count == 0) {
    throw DataIndexOutOfRangeError("The HollinAIProfileConfig of TrophyTreshold " + std::to_string(set.TrophyTreshold) +
                                   " has no AiProfileIds");
  }
  // With three ids, index 2 returns the third; -1 or 3 falls through to a draw from range(0, 3),
  // which should give 0 to 2.
  if (index >= 0 && static_cast<std::size_t>(index) < count) return (*set.AiProfileIds)[static_cast<std::size_t>(index)];
  // The caller may supply the range function, so at() checks its result and throws
  // std::out_of_range for a bad position.
  return set.AiProfileIds->at(static_cast<std::size_t>(range(0, static_cast<int>(count))));
}

}  // namespace bb
