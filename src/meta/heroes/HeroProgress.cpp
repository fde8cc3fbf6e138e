/*
 * Applies the hero rules directly to the profile, reading costs and stats from the game data.
 * CheckUpgrade makes the whole decision, and Upgrade, the list entries and the menu badge all go
 * through it, so they agree for the same profile. CostToNext looks up the hero's current level, so
 * its answer changes as soon as the level does. Building the list also writes to the profile: once
 * it has marked the heroes as seen, AnyNewHero finds nothing until another hero is unlocked.
 */
#include "meta/heroes/HeroProgress.h"

#include <algorithm>

namespace bb {
namespace {

// Gives "1 more coin" but "3 more coins", so it suits only words whose plural is a plain s.
std::string Plural(std::int32_t count, const char* word) {
  return std::to_string(count) + " more " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string HeroStats::DamageText(std::int32_t shownAttack) const {
  if (projectiles >= 2) return std::to_string(projectiles) + " * " + std::to_string(shownAttack);
  return std::to_string(shownAttack);
}

std::string UpgradeCheck::Text() const {
  switch (refusal) {
    case UpgradeRefusal::None: return {};
    case UpgradeRefusal::UnknownHero: return "This hero is not in your roster";
    case UpgradeRefusal::Locked: return "Unlock this hero on the trophy road first";
    case UpgradeRefusal::MaxLevel: return "This hero is at the highest level";
    case UpgradeRefusal::NotEnoughCoins: return "You need " + Plural(coinsShort, "coin");
    case UpgradeRefusal::NotEnoughTokens: return "You need " + Plural(tokensShort, "token");
    case UpgradeRefusal::NotEnoughCoinsAndTokens:
      return "You need " + Plural(coinsShort, "coin") + " and " + Plural(tokensShort, "token");
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, a
  // compiler can warn when a new refusal has no text.
  return {};
}

const PlayerModel::HeroModel* HeroProgress::Find(HeroType hero) const { return profile_.FindHero(hero); }

HeroStats HeroProgress::StatsAt(HeroType hero, std::int32_t level) const {
  const HeroStatData& row = data_.GetHeroStatData(hero);
  return {row.HpAtLevel(level), row.AttackAtLevel(level), row.Projectiles};
}

const HeroUpgradeCostData* HeroProgress::CostToNext(HeroType hero) const {
  const PlayerModel::HeroModel* record = Find(hero);
  if (!record) return nullptr;
  return data_.FindHeroUpgradeCostData(record->Level);
}

// CostToNext is also null for a hero without a record, so the record is tested first: an unknown
// hero does not count as being at its highest level.
bool HeroProgress::IsAtMaxLevel(HeroType hero) const { return Find(hero) && !CostToNext(hero); }

// The order of the tests decides which reason the player sees: a locked hero reports Locked even
// if it also lacks a next level or coins.
UpgradeCheck HeroProgress::CheckUpgrade(HeroType hero) const {
  UpgradeCheck check;
  const PlayerModel::HeroModel* record = Find(hero);
  if (!record) {
    check.refusal = UpgradeRefusal::UnknownHero;
    return check;
  }
  if (!record->Unlocked) {
    check.refusal = UpgradeRefusal::Locked;
    return check;
  }
  const HeroUpgradeCostData* cost = CostToNext(hero);
  if (!cost) {
    check.refusal = UpgradeRefusal::MaxLevel;
    return check;
  }
  // Shortfalls stop at zero: a cost of 50 leaves 3 missing with 47 coins and 0 with 80. Both are
  // worked out before a refusal is chosen, so one message can name both.
  check.coinsShort = std::max(0, cost->CoinCostToNext - profile_.Coins);
  check.tokensShort = std::max(0, cost->TokenCostToNext - record->Tokens);
  if (check.coinsShort > 0 && check.tokensShort > 0) {
    check.refusal = UpgradeRefusal::NotEnoughCoinsAndTokens;
  } else if (check.coinsShort > 0) {
    check.refusal = UpgradeRefusal::NotEnoughCoins;
  } else if (check.tokensShort > 0) {
    check.refusal = UpgradeRefusal::NotEnoughTokens;
  }
  return check;
}

std::optional<HeroUpgrade> HeroProgress::Upgrade(HeroType hero) {
  if (!CheckUpgrade(hero).Ok()) return std::nullopt;
  // The dereferences here and on the next line rest on the check above, which passes only with a
  // record and a cost row.
  PlayerModel::HeroModel& record = *profile_.FindHero(hero);
  // Must be looked up before Level rises: afterwards CostToNext would give the row of the new
  // level, or null if that level is the highest.
  const HeroUpgradeCostData cost = *CostToNext(hero);
  HeroUpgrade upgrade;
  upgrade.hero = hero;
  upgrade.oldLevel = record.Level;
  upgrade.before = StatsAt(hero, record.Level);
  record.Level += 1;
  profile_.Coins -= cost.CoinCostToNext;
  record.Tokens -= cost.TokenCostToNext;
  upgrade.newLevel = record.Level;
  upgrade.after = StatsAt(hero, record.Level);
  upgrade.coinsSpent = cost.CoinCostToNext;
  upgrade.tokensSpent = cost.TokenCostToNext;
  return upgrade;
}

bool HeroProgress::Select(HeroType hero) {
  const PlayerModel::HeroModel* record = Find(hero);
  if (!record || !record->Unlocked) return false;
  // Clearing the records comes after the refusal above, so a refused choice keeps the current
  // hero, and it leaves one selected even if several were before.
  for (PlayerModel::HeroModel& other : profile_.HeroModels) other.Selected = false;
  profile_.FindHero(hero)->Selected = true;
  return true;
}

HeroType HeroProgress::SelectedHero() const {
  for (const PlayerModel::HeroModel& record : profile_.HeroModels) {
    if (record.Selected) return record.HeroType;
  }
  return HeroType::ShotGunner;
}

std::vector<HeroListEntry> HeroProgress::BuildList(bool* markedSeen) {
  if (markedSeen) *markedSeen = false;
  // Sorting pointers leaves the profile's own order alone and still lets the loop below write
  // Seen. They hold only while HeroModels is not resized.
  std::vector<PlayerModel::HeroModel*> records;
  for (PlayerModel::HeroModel& record : profile_.HeroModels) records.push_back(&record);
  std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
    return static_cast<int>(a->HeroType) < static_cast<int>(b->HeroType);
  });
  std::vector<HeroListEntry> entries;
  for (PlayerModel::HeroModel* record : records) {
    HeroListEntry entry;
    entry.hero = record->HeroType;
    entry.name = data_.GetHeroStatData(record->HeroType).Name.value_or("");
    entry.level = record->Level;
    entry.unlocked = record->Unlocked;
    // Read before Seen is set further down; the other way round no entry would ever be new.
    entry.isNew = record->Unlocked && !record->Seen;
    entry.upgradeable = !entry.isNew && CanUpgrade(record->HeroType);
    entry.tokens = record->Tokens;
    if (const HeroUpgradeCostData* cost = CostToNext(record->HeroType)) {
      entry.tokenCost = cost->TokenCostToNext;
      entry.tokensShown = std::min(record->Tokens, cost->TokenCostToNext);
      // 5 tokens towards a cost of 20 fill 0.25, and 30 tokens are shown as 20 with a full bar. A
      // cost of zero counts as full and avoids the division.
      entry.tokenFill =
          cost->TokenCostToNext > 0
              ? std::clamp(static_cast<float>(entry.tokensShown) / static_cast<float>(entry.tokenCost), 0.0f, 1.0f)
              : 1.0f;
    } else {
      entry.atMaxLevel = true;
      entry.tokensShown = record->Tokens;
      entry.tokenFill = 1;
    }
    if (entry.isNew) {
      record->Seen = true;
      if (markedSeen) *markedSeen = true;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool HeroProgress::AnyNewHero() const {
  return std::any_of(profile_.HeroModels.begin(), profile_.HeroModels.end(),
                     [](const PlayerModel::HeroModel& r) { return r.Unlocked && !r.Seen; });
}

bool HeroProgress::AnyUpgradeable() const {
  // CheckUpgrade tests Unlocked itself; asking first just spares locked heroes the lookups.
  return std::any_of(profile_.HeroModels.begin(), profile_.HeroModels.end(),
                     [this](const PlayerModel::HeroModel& r) { return r.Unlocked && CanUpgrade(r.HeroType); });
}

}  // namespace bb
