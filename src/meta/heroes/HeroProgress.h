#pragma once
// The heroes' rules over the profile and the game data, apart from any view: stats at a level, the cost of
// the next level, whether and why an upgrade is refused, the upgrade itself, choosing the hero to fight
// with, the hero list's entries and the main menu's hero badges. Frame thread only; nothing here saves the
// profile (the caller does).
//
// A hero whose level has no row in the upgrade-cost table is at its highest level: it shows no cost, offers
// no upgrade and never counts as upgradeable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ProtoData.h"
#include "meta/PlayerModel.h"

namespace bb {

struct HeroStats {
  std::int32_t health = 0;
  std::int32_t attack = 0;
  std::int32_t projectiles = 0;
  // The attack, preceded by the projectile count and " * " for a weapon that fires two or more ("5 * 14").
  std::string DamageText() const { return DamageText(attack); }
  std::string DamageText(std::int32_t shownAttack) const;
};

enum class UpgradeRefusal {
  None,
  UnknownHero,
  Locked,
  MaxLevel,
  NotEnoughCoins,
  NotEnoughTokens,
  NotEnoughCoinsAndTokens
};

struct UpgradeCheck {
  UpgradeRefusal refusal = UpgradeRefusal::None;
  std::int32_t coinsShort = 0;
  std::int32_t tokensShort = 0;
  bool Ok() const { return refusal == UpgradeRefusal::None; }
  // What the hero view tells the player when the upgrade is refused ("You need 3 more coins"); empty when
  // the upgrade is possible.
  std::string Text() const;
};

// One accepted upgrade: the level before and after and the stats at both.
struct HeroUpgrade {
  HeroType hero = HeroType::ShotGunner;
  std::int32_t oldLevel = 1;
  std::int32_t newLevel = 2;
  HeroStats before;
  HeroStats after;
  std::int32_t coinsSpent = 0;
  std::int32_t tokensSpent = 0;
};

// One hero of the hero list.
struct HeroListEntry {
  HeroType hero = HeroType::ShotGunner;
  std::string name;
  std::int32_t level = 1;
  bool unlocked = false;
  bool isNew = false;        // unlocked and not seen before this list was built
  bool upgradeable = false;  // shown only when the hero is not new
  bool atMaxLevel = false;
  std::int32_t tokens = 0;
  std::int32_t tokenCost = 0;    // tokens for the next level; 0 at the highest level
  std::int32_t tokensShown = 0;  // min(tokens, tokenCost)
  float tokenFill = 0;           // tokensShown / tokenCost, full at the highest level
};

class HeroProgress {
 public:
  HeroProgress(PlayerModel& profile, const ProtoData& data) : profile_(profile), data_(data) {}

  // From the hero's stat row (throws DataNoElementError when the game data has none).
  HeroStats StatsAt(HeroType hero, std::int32_t level) const;
  // The cost row of the hero's current level; nullptr at its highest level or for a hero without a record.
  // Throws DataMissingTableError when the game data has no cost table.
  const HeroUpgradeCostData* CostToNext(HeroType hero) const;
  bool IsAtMaxLevel(HeroType hero) const;

  // The one condition behind the upgrade and both upgrade badges: unlocked, a next level, and enough
  // coins and tokens for it.
  UpgradeCheck CheckUpgrade(HeroType hero) const;
  bool CanUpgrade(HeroType hero) const { return CheckUpgrade(hero).Ok(); }
  // Applies the upgrade when CheckUpgrade allows it: Level + 1 and both costs of the old level taken.
  // None (and nothing changed) when refused.
  std::optional<HeroUpgrade> Upgrade(HeroType hero);

  // Makes an unlocked hero the only selected one; false (nothing changed) for a locked or unknown hero.
  bool Select(HeroType hero);
  // The first selected record's hero (ShotGunner when none is selected).
  HeroType SelectedHero() const;

  // The list's entries, one per hero record in hero-type order. Every unlocked hero not yet seen is marked
  // Seen (its entry still reads isNew); a locked hero is marked only once it is unlocked, so a hero
  // unlocked later still gets its "new" badge once. markedSeen tells whether a record changed.
  std::vector<HeroListEntry> BuildList(bool* markedSeen = nullptr);

  // The main menu's badges: a hero unlocked and not seen; else an unlocked hero that can be upgraded.
  bool AnyNewHero() const;
  bool AnyUpgradeable() const;

 private:
  const PlayerModel::HeroModel* Find(HeroType hero) const;

  PlayerModel& profile_;
  const ProtoData& data_;
};

}  // namespace bb
