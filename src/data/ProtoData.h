#pragma once
// All balance data of the game: six tables of records and the named configuration values. A loader
// (the shipped document or the live spreadsheet) makes a ProtoData and hands it to ProtoDataLoader; from
// then on it is read-only. A table no loader set is absent, and every lookup on it throws
// DataMissingTableError. Main thread only; nothing here locks.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "data/DataErrors.h"
#include "data/FromConfig.h"
#include "data/ProtoDataRecords.h"
#include "data/ValueConversion.h"

namespace bb {

class ProtoData {
 public:
  std::optional<std::vector<ConfigItem>> ConfigItems;
  std::optional<std::vector<HeroStatData>> HeroStatDatas;
  std::optional<std::vector<BattleRoyaleMatchRewardData>> BattleRoyaleMatchRewardDatas;
  std::optional<std::vector<HeroUpgradeCostData>> HeroUpgradeCostDatas;
  std::optional<std::vector<HollinAIProfile>> HollinAIProfiles;
  std::optional<std::vector<HollinAIProfileConfig>> HollinAIProfileConfigs;
  std::optional<std::vector<TrophyRoadData>> TrophyRoadDatas;

  // The data ProtoDataLoader holds now; nullptr before the first load. Holding the pointer keeps an old
  // object alive (and stale) across a reload.
  static std::shared_ptr<ProtoData> Instance();

  // The value of the first item with exactly this id, converted to T (int32, int64, float, double, bool or
  // std::string) in invariant notation, or defaultValue when there is none. Throws DataFormatError when the
  // text does not convert. Not cached.
  template <typename T>
  T GetConfig(std::string_view id, T defaultValue) const;

  // A semicolon-separated value as an array ("1;2;3"). Without an item, defaultValue (same notation) is used;
  // absent when that is absent or empty. The array is cached under the id alone, also when it came from the
  // default, so later calls return it whatever their default; asking again with another T throws
  // DataTypeMismatchError. A piece that does not convert throws DataFormatError and caches nothing.
  template <typename T>
  std::optional<std::vector<T>> GetConfigArray(std::string_view id, std::optional<std::string> defaultValue = {});

  // Sets the configuration-bound fields of o (ConfigFields() of its class), in declaration order. A field
  // without a value logs a warning and keeps its value.
  template <ConfigBound T>
  void FillObjectFromConfig(T& o) const;
  // The same for the fields of class Base of o, with `prefix` in place of every field's own prefix.
  template <ConfigBound Base>
  void FillObjectFromConfig(Base& o, std::string_view prefix) const;

  // Copies into dest's configuration-bound fields the same-named properties of src (a described class).
  template <ConfigBound Dest, Described Src>
  static void FillFromObject(Dest& dest, const Src& src);

  // The trophy bracket of a player: the lowest MaxTrophyCount above the count (first in table order on a
  // tie), else the highest bracket. Throws DataIndexOutOfRangeError on an empty table.
  const BattleRoyaleMatchRewardData& GetCurrentRewardData(std::int32_t instanceTrophies) const;
  // The milestone being worked towards: the first above the count, else the last one.
  const TrophyRoadData& GetCurrentTrophyData(std::int32_t currentTrophies) const;
  // The milestone after the current one; nullptr when the current one is the last or all are reached.
  const TrophyRoadData* GetNextTrophyData(std::int32_t currentTrophies) const;
  // The last milestone at or below the count; nullptr when none is, and also when every milestone is
  // reached (pass the current milestone minus 1 to get the one before it).
  const TrophyRoadData* GetPreviousTrophyData(std::int32_t currentTrophies) const;

  // The first hero row of that type; throws DataNoElementError when the table has none.
  const HeroStatData& GetHeroStatData(HeroType hero) const;
  // The cost of the step from `level` to the next: the first row of that level, nullptr when there is none
  // (a hero at the highest level).
  const HeroUpgradeCostData* FindHeroUpgradeCostData(std::int32_t level) const;

  // True for the three unlock rewards; heroType is always written (Rifler for anything else).
  static bool IsHeroUnlock(RewardType rewardType, HeroType& heroType);

  // The set with the highest threshold strictly below the count, the threshold-0 set when none is.
  // Throws DataNoElementError when no set has threshold 0.
  const HollinAIProfileConfig& GetHollinAIProfileConfig(std::int32_t trophyCount) const;
  // Throws DataNoElementError for an id no profile has.
  const HollinAIProfile& GetHollinAIProfile(std::int32_t profileId) const;
  // The id at `index` of the chosen set, or one drawn with `range` (lower bound inclusive, upper exclusive;
  // the engine's Random::Range by default) when the index is outside it. Throws DataIndexOutOfRangeError
  // when the set has no ids.
  using IntRange = std::function<int(int, int)>;
  std::int32_t GetHollinAiProfileId(std::int32_t trophyCount, std::int32_t index) const;
  std::int32_t GetHollinAiProfileId(std::int32_t trophyCount, std::int32_t index, const IntRange& range) const;

 private:
  const ConfigItem* FindConfigItem(std::string_view id) const;
  static void WarnNoConfigValue(std::string_view prefix, std::string_view name);
  static void WarnNoProperty(std::string_view name, std::string_view typeName);
  template <typename Table>
  static const Table& Require(const std::optional<Table>& table, std::string_view name);
  template <typename T>
  void FillFields(T& o, const std::optional<std::string_view>& prefixOverride) const;
  void SetFieldFromText(const ElementType& type, std::string_view text, std::int32_t accuracy, Value& out) const;

  std::map<std::string, std::any, std::less<>> cache;
};

// The seven tables, each bound to the sheet that fills it.
template <>
struct Reflect<ProtoData> {
  static const TypeDescription& Type();
};

template <typename Table>
const Table& ProtoData::Require(const std::optional<Table>& table, std::string_view name) {
  if (!table) throw DataMissingTableError("The game data has no table " + std::string(name));
  return *table;
}

template <typename T>
T ProtoData::GetConfig(std::string_view id, T defaultValue) const {
  const ConfigItem* item = FindConfigItem(id);
  if (!item) return defaultValue;
  if constexpr (std::is_same_v<T, std::string>) {
    return item->Value.value_or(std::string());
  } else {
    if (!item->Value) throw DataFormatError("The configuration value " + std::string(id) + " has no text");
    return ConvertInvariant<T>(*item->Value);
  }
}

template <typename T>
std::optional<std::vector<T>> ProtoData::GetConfigArray(std::string_view id, std::optional<std::string> defaultValue) {
  if (auto cached = cache.find(id); cached != cache.end()) {
    if (const auto* array = std::any_cast<std::vector<T>>(&cached->second)) return *array;
    throw DataTypeMismatchError("The configuration array " + std::string(id) + " was read as another type (" +
                                cached->second.type().name() + ") before");
  }
  std::string text;
  if (const ConfigItem* item = FindConfigItem(id)) {
    text = item->Value.value_or(std::string());
  } else if (!defaultValue || defaultValue->empty()) {
    return std::nullopt;
  } else {
    text = *defaultValue;
  }
  std::vector<T> array;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(';', start);
    array.push_back(ConvertInvariant<T>(std::string_view(text).substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  cache.emplace(std::string(id), array);
  return array;
}

template <typename T>
void ProtoData::FillFields(T& o, const std::optional<std::string_view>& prefixOverride) const {
  for (const auto& field : T::ConfigFields().Entries()) {
    std::string name = UpperFirst(field.name);
    std::string prefix = prefixOverride ? std::string(*prefixOverride) : field.attribute.Prefix.value_or("");
    const ConfigItem* item = FindConfigItem(prefix + name);
    if (!item) {
      WarnNoConfigValue(prefix, name);
      continue;
    }
    Value value;
    SetFieldFromText(field.type, item->Value.value_or(std::string()), field.attribute.Accuracy, value);
    field.set(o, value);
  }
}

template <ConfigBound T>
void ProtoData::FillObjectFromConfig(T& o) const {
  FillFields(o, std::nullopt);
}

template <ConfigBound Base>
void ProtoData::FillObjectFromConfig(Base& o, std::string_view prefix) const {
  FillFields(o, prefix);
}

template <ConfigBound Dest, Described Src>
void ProtoData::FillFromObject(Dest& dest, const Src& src) {
  const TypeDescription& srcType = Reflect<Src>::Type();
  for (const auto& field : Dest::ConfigFields().Entries()) {
    std::string name = UpperFirst(field.name);
    const PropertyDescription* property = srcType.Find(name);
    if (!property || property->shape != PropertyShape::Single || !property->get) {
      WarnNoProperty(name, srcType.name);
      continue;
    }
    Value value = property->get(&src);
    if (!ValueFits(field.type, value)) {
      throw DataTypeMismatchError("Property '" + name + "' of type '" + srcType.name + "' is a " +
                                  property->value.Name() + ", the field is a " + field.type.Name());
    }
    field.set(dest, value);
  }
}

}  // namespace bb
