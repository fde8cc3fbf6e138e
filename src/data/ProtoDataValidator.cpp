/*
 * Checks every balance table in one pass and collects what it finds as text in a single report, so
 * bad data gives messages and not an exception. Each table has its own check function, which first
 * asks Present whether there are rows at all and returns early if not. The checks are independent
 * but for one value: the highest hero level, worked out from the upgrade costs, is handed to the
 * bot check. At the end the errors and warnings get the sheet names inserted, which works because
 * every such message begins with the name of its table.
 */
#include "data/ProtoDataValidator.h"

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/format.h>

namespace bb {
namespace {

// An enumeration read from data can hold any 32-bit number, so a value counts as known just when
// the enumeration's description has a name for it.
template <typename E>
bool Known(E value) {
  return EnumTraits<E>::Describe().NameOf(static_cast<std::int32_t>(value)).has_value();
}

// Returns true only for a table with at least one row, so callers may dereference it and use its
// first element without testing again. A missing and an empty table are both errors.
template <typename Row>
bool Present(const std::optional<std::vector<Row>>& table, std::string_view name, ProtoDataReport& report) {
  if (!table) {
    report.errors.push_back(fmt::format("{} is missing", name));
    return false;
  }
  if (table->empty()) {
    report.errors.push_back(fmt::format("{} has no rows", name));
    return false;
  }
  report.summary.push_back(fmt::format("{}: {} rows", name, table->size()));
  return true;
}

void CheckConfig(const ProtoData& data, ProtoDataReport& report) {
  if (!Present(data.ConfigItems, "ConfigItems", report)) return;
  // The row is looked up before it is read, which keeps the two cases apart: an id without a row
  // is a warning, while a row whose text does not convert is an error. A row without an Id matches
  // neither name.
  auto check = [&](const char* id, auto read) {
    auto item = std::find_if(data.ConfigItems->begin(), data.ConfigItems->end(), [&](const ConfigItem& c) { return c.Id == id; });
    if (item == data.ConfigItems->end()) {
      report.warnings.push_back(fmt::format("ConfigItems has no {}; the game reads its default", id));
      return;
    }
    try {
      report.summary.push_back(fmt::format("  {} = {}", id, read()));
    } catch (const DataError& error) {
      report.errors.push_back(fmt::format("ConfigItems {}: {}", id, error.what()));
    }
  };
  check("MatchMakingTrophyTreshold", [&] { return data.GetConfig<std::int32_t>("MatchMakingTrophyTreshold", 0); });
  check("MatchMakingTime", [&] { return data.GetConfig<float>("MatchMakingTime", 0.0f); });
}

void CheckHeroes(const ProtoData& data, ProtoDataReport& report) {
  if (!Present(data.HeroStatDatas, "HeroStatDatas", report)) return;
  // Goes by hero type and not by row, so a type without a row is noticed. If a type has several
  // rows, the first one is the one checked.
  for (HeroType hero : AllHeroTypes) {
    auto row = std::find_if(data.HeroStatDatas->begin(), data.HeroStatDatas->end(), [&](const auto& r) { return r.Hero == hero; });
    // The dereference relies on the description having a name for each entry of AllHeroTypes; a
    // hero type added there needs its name as well.
    std::string_view name = *EnumTraits<HeroType>::Describe().NameOf(static_cast<std::int32_t>(hero));
    if (row == data.HeroStatDatas->end()) {
      report.errors.push_back(fmt::format("HeroStatDatas has no row for {}", name));
      continue;
    }
    if (!row->Name || row->Name->empty()) report.warnings.push_back(fmt::format("HeroStatDatas {} has no Name", name));
    report.summary.push_back(fmt::format("  {} \"{}\": {} x {} damage, {} hit points, clip {}, {} shots/s", name,
                                         row->Name.value_or(""), row->Projectiles, row->AttackAtLevel1, row->HpAtLevel1,
                                         row->ClipSize, row->RateOfFire));
    // The three fields below start at 0 in HeroStatData, so a value that was never filled in is
    // reported here just like a wrong one.
    if (row->Projectiles < 1) report.errors.push_back(fmt::format("HeroStatDatas {} fires {} projectiles", name, row->Projectiles));
    if (row->ClipSize < 1) report.errors.push_back(fmt::format("HeroStatDatas {} has a clip of {}", name, row->ClipSize));
    if (row->RateOfFire <= 0) report.errors.push_back(fmt::format("HeroStatDatas {} has RateOfFire {}", name, row->RateOfFire));
  }
  // Rows with an unknown Hero number match no type in the loop above and need a pass of their own.
  // The number shown counts records from 1, not lines of the sheet: a first record with Hero 7
  // gives "row 1: Hero 7 is no HeroType".
  for (std::size_t i = 0; i < data.HeroStatDatas->size(); ++i) {
    if (!Known((*data.HeroStatDatas)[i].Hero)) {
      report.errors.push_back(fmt::format("HeroStatDatas row {}: Hero {} is no HeroType", i + 1,
                                          static_cast<std::int32_t>((*data.HeroStatDatas)[i].Hero)));
    }
  }
}

// Heroes start at level 1; every level up to the highest needs the cost of its next step.
std::int32_t CheckUpgradeCosts(const ProtoData& data, ProtoDataReport& report) {
  // Without costs no hero can leave level 1, so 1 is the highest level and the bot check warns
  // about any profile above it.
  if (!Present(data.HeroUpgradeCostDatas, "HeroUpgradeCostDatas", report)) return 1;
  std::set<std::int32_t> levels;
  for (const auto& row : *data.HeroUpgradeCostDatas) levels.insert(row.Level);
  // The row for level L pays for the step to L + 1, so the highest level is one above the last
  // row. Rows for 1, 2 and 4 give 5, and the loop then reports level 3 as missing. The set is not
  // empty here, since Present has found at least one row.
  std::int32_t highest = *levels.rbegin() + 1;
  for (std::int32_t level = 1; level < highest; ++level) {
    if (!levels.count(level)) report.errors.push_back(fmt::format("HeroUpgradeCostDatas has no row for level {}", level));
  }
  if (*levels.begin() < 1) report.warnings.push_back(fmt::format("HeroUpgradeCostDatas has a row for level {}", *levels.begin()));
  report.summary.push_back(fmt::format("  heroes upgrade from level 1 to {}", highest));
  return highest;
}

void CheckRewards(const ProtoData& data, ProtoDataReport& report) {
  if (!Present(data.BattleRoyaleMatchRewardDatas, "BattleRoyaleMatchRewardDatas", report)) return;
  for (const auto& row : *data.BattleRoyaleMatchRewardDatas) {
    // A bracket without a list counts as 0 places and fails like a short one. Seven gains are an
    // error for eight seats; more than eight pass.
    std::size_t places = row.TrophyGainByPosition ? row.TrophyGainByPosition->size() : 0;
    if (places < static_cast<std::size_t>(ProtoDataValidator::RoomSeats)) {
      report.errors.push_back(fmt::format("BattleRoyaleMatchRewardDatas bracket {} has gains for {} places, not {}",
                                          row.MaxTrophyCount, places, ProtoDataValidator::RoomSeats));
    }
  }
}

void CheckTrophyRoad(const ProtoData& data, ProtoDataReport& report) {
  if (!Present(data.TrophyRoadDatas, "TrophyRoadDatas", report)) return;
  for (const auto& row : *data.TrophyRoadDatas) {
    if (!Known(row.Reward)) {
      report.errors.push_back(fmt::format("TrophyRoadDatas milestone {}: Reward {} is no RewardType", row.Milestone,
                                          static_cast<std::int32_t>(row.Reward)));
    }
  }
  // Present has ruled out an empty road by now. The largest 32-bit number is used as the trophy
  // count because no milestone can lie above it.
  report.summary.push_back(fmt::format("  the road ends at {} trophies", data.GetCurrentTrophyData(std::numeric_limits<std::int32_t>::max()).Milestone));
}

void CheckBots(const ProtoData& data, std::int32_t highestLevel, ProtoDataReport& report) {
  // The result is kept instead of returning, because the profile sets further down are checked
  // even when there are no profiles.
  bool haveProfiles = Present(data.HollinAIProfiles, "HollinAIProfiles", report);
  if (haveProfiles) {
    for (const auto& profile : *data.HollinAIProfiles) {
      // The hero number is tested only in profiles that set DefineHeroType; in others an unknown
      // number goes unreported.
      if (profile.DefineHeroType && !Known(profile.HeroType)) {
        report.errors.push_back(fmt::format("HollinAIProfiles {}: HeroType {} is no HeroType", profile.AiProfileId,
                                            static_cast<std::int32_t>(profile.HeroType)));
      }
      // With upgrade costs up to level 4 the highest level is 5, so HeroLevel 0 and 6 both give a
      // warning while 1 and 5 pass.
      if (profile.HeroLevel < 1 || profile.HeroLevel > highestLevel) {
        report.warnings.push_back(fmt::format("HollinAIProfiles {}: HeroLevel {} is outside 1 to {}", profile.AiProfileId,
                                              profile.HeroLevel, highestLevel));
      }
    }
  }
  if (!Present(data.HollinAIProfileConfigs, "HollinAIProfileConfigs", report)) return;
  const auto& sets = *data.HollinAIProfileConfigs;
  // The threshold must be exactly 0: if the lowest set starts at 10, this is still an error.
  if (std::none_of(sets.begin(), sets.end(), [](const auto& s) { return s.TrophyTreshold == 0; })) {
    report.errors.push_back("HollinAIProfileConfigs has no set with TrophyTreshold 0");
  }
  for (const auto& set : sets) {
    // An absent and an empty list are the same error, and the loop below may only dereference a
    // list that exists.
    if (!set.AiProfileIds || set.AiProfileIds->empty()) {
      report.errors.push_back(fmt::format("HollinAIProfileConfigs TrophyTreshold {} has no AiProfileIds", set.TrophyTreshold));
      continue;
    }
    for (std::int32_t id : *set.AiProfileIds) {
      // haveProfiles is tested first because the table may be absent. Every id is then reported as
      // unknown.
      bool found = haveProfiles && std::any_of(data.HollinAIProfiles->begin(), data.HollinAIProfiles->end(),
                                               [&](const auto& p) { return p.AiProfileId == id; });
      if (!found) {
        report.errors.push_back(fmt::format("HollinAIProfileConfigs TrophyTreshold {} names AiProfileId {}, which no profile has",
                                            set.TrophyTreshold, id));
      }
    }
  }
}

// "HeroStatDatas has no row ..." -> "HeroStatDatas (sheet HeroStats) has no row ...", so a designer knows
// where to look whichever way the data came.
void NameSheets(std::vector<std::string>& messages) {
  for (auto& message : messages) {
    for (const auto& property : Reflect<ProtoData>::Type().properties) {
      // rfind with position 0 is a prefix test. A property without a sheet has nothing to insert.
      if (!property.sheet || message.rfind(property.name, 0) != 0) continue;
      // The name must end where the property's name ends, or a property whose name is the
      // beginning of a longer one would claim that one's messages.
      if (message.size() > property.name.size() && message[property.name.size()] != ' ') continue;
      message.insert(property.name.size(), " (sheet " + property.sheet->SheetName + ")");
      break;
    }
  }
}

}  // namespace

// Runs all checks even after errors, so one call returns the full list.
ProtoDataReport ProtoDataValidator::Validate(const ProtoData& data) {
  ProtoDataReport report;
  CheckConfig(data, report);
  CheckHeroes(data, report);
  // Has to come before CheckBots, which measures the bots' hero levels against this result.
  std::int32_t highestLevel = CheckUpgradeCosts(data, report);
  CheckRewards(data, report);
  CheckTrophyRoad(data, report);
  CheckBots(data, highestLevel, report);
  NameSheets(report.errors);
  NameSheets(report.warnings);
  return report;
}

}  // namespace bb
