/*
 * Checks how heroes are upgraded, listed, chosen and marked as new, on a small table and without a
 * running application. Each test takes a fresh profile, sets the coins, tokens or flags it needs,
 * and hands profile and table to `HeroProgress`. That class works on the caller's profile, so the
 * effects are read back from there. Building the list is not a pure read: it marks unlocked new
 * heroes as seen, so it matters whether `AnyNewHero` is asked before or after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/ProtoData.h"
#include "meta/PlayerModel.h"
#include "meta/heroes/HeroProgress.h"
#include "meta/road/TrophyRoad.h"

namespace {

using bb::HeroProgress;
using bb::HeroType;
using bb::PlayerModel;
using bb::ProtoData;
using bb::UpgradeRefusal;

// Three heroes; the cost table reaches level 3, so level 4 is the highest.
ProtoData Heroes() {
  ProtoData data;
  bb::HeroStatData shotgunner;
  shotgunner.Hero = HeroType::ShotGunner;
  shotgunner.Name = "Mottlewhisk";
  shotgunner.AttackAtLevel1 = 12, shotgunner.AttackIncrement = 3, shotgunner.Projectiles = 5;
  shotgunner.HpAtLevel1 = 400, shotgunner.HpIncrement = 10;
  // The other two heroes start as copies and change only what is set here, so the rifler keeps the
  // attack of 12 and the health of 400.
  bb::HeroStatData rifler = shotgunner;
  rifler.Hero = HeroType::Rifler, rifler.Name = "Rolf Ember", rifler.Projectiles = 2;
  bb::HeroStatData sniper = shotgunner;
  sniper.Hero = HeroType::Sniper, sniper.Name = "Tamsin Vole", sniper.Projectiles = 1, sniper.AttackAtLevel1 = 60;
  // The row order differs from the order the list must have, so a list that merely followed the
  // table would fail.
  data.HeroStatDatas = std::vector<bb::HeroStatData>{sniper, shotgunner, rifler};
  // A row holds the level before the upgrade, then its tokens and its coins: from level 1 it takes
  // 5 tokens and 25 coins.
  data.HeroUpgradeCostDatas = std::vector<bb::HeroUpgradeCostData>{{1, 5, 25}, {2, 10, 50}, {3, 20, 100}};
  data.TrophyRoadDatas = std::vector<bb::TrophyRoadData>{{10, bb::RewardType::RiflerUnlock, 1}};
  return data;
}

TEST(HeroProgress, UpgradeNeedsEnoughCoinsAndTokensAndSaysWhatIsMissing) {
  ProtoData data = Heroes();
  struct Case {
    const char* what;
    int coins, tokens;
    UpgradeRefusal refusal;
    const char* text;
  };
  const Case cases[] = {
      {"exactly the costs", 25, 5, UpgradeRefusal::None, ""},
      {"one coin short", 24, 5, UpgradeRefusal::NotEnoughCoins, "You need 1 more coin"},
      {"one token short", 25, 4, UpgradeRefusal::NotEnoughTokens, "You need 1 more token"},
      {"short of both", 0, 2, UpgradeRefusal::NotEnoughCoinsAndTokens, "You need 25 more coins and 3 more tokens"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerModel profile = PlayerModel::Fresh();
    profile.Coins = c.coins;
    profile.FindHero(HeroType::ShotGunner)->Tokens = c.tokens;
    // A whole copy is kept, so a refusal that changed even an unrelated field would be noticed.
    const PlayerModel before = profile;
    HeroProgress heroes(profile, data);
    auto check = heroes.CheckUpgrade(HeroType::ShotGunner);
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_EQ(check.Text(), c.text);
    // The two agree because only the shotgunner is unlocked in a fresh profile; no other hero can
    // be upgradeable.
    EXPECT_EQ(heroes.AnyUpgradeable(), check.Ok());
    auto upgrade = heroes.Upgrade(HeroType::ShotGunner);
    EXPECT_EQ(upgrade.has_value(), check.Ok());
    if (!upgrade) {
      EXPECT_EQ(profile, before) << "a refused upgrade changes nothing";
      continue;
    }
    EXPECT_EQ(profile.FindHero(HeroType::ShotGunner)->Level, 2);
    // The accepted case held exactly 25 coins and 5 tokens, so paying leaves nothing.
    EXPECT_EQ(profile.Coins, 0);
    EXPECT_EQ(profile.FindHero(HeroType::ShotGunner)->Tokens, 0);
    EXPECT_EQ(upgrade->after.health - upgrade->before.health, 10);
    // The attack is counted for one projectile: it grows by the increment of 3, not by 3 for each
    // of the five.
    EXPECT_EQ(upgrade->after.attack - upgrade->before.attack, 3);
  }
}

// Three upgrades in a row use the rows 1, 2 and 3. Together they take 175 coins and 35 tokens,
// leaving 825 and 65.
TEST(HeroProgress, CostsComeFromTheRowOfTheLevelBeforeTheUpgrade) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Coins = 1000;
  profile.FindHero(HeroType::ShotGunner)->Tokens = 100;
  HeroProgress heroes(profile, data);
  for (int level : {1, 2, 3}) {
    auto upgrade = heroes.Upgrade(HeroType::ShotGunner);
    ASSERT_TRUE(upgrade) << level;
    EXPECT_EQ(upgrade->oldLevel, level);
    EXPECT_EQ(upgrade->coinsSpent, data.FindHeroUpgradeCostData(level)->CoinCostToNext);
  }
  EXPECT_EQ(profile.Coins, 1000 - 25 - 50 - 100);
  EXPECT_EQ(profile.FindHero(HeroType::ShotGunner)->Tokens, 100 - 5 - 10 - 20);
}

TEST(HeroProgress, AHeroAtTheTableTopIsAtItsMaximumAndOffersNoUpgrade) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Coins = 100000;
  // Level 4 has no cost row, and that missing row is what makes it the maximum. The coins are
  // plentiful, so the refusal cannot come from a shortage.
  profile.FindHero(HeroType::ShotGunner)->Level = 4;
  profile.FindHero(HeroType::ShotGunner)->Tokens = 7;
  const PlayerModel before = profile;
  HeroProgress heroes(profile, data);
  EXPECT_TRUE(heroes.IsAtMaxLevel(HeroType::ShotGunner));
  EXPECT_EQ(heroes.CostToNext(HeroType::ShotGunner), nullptr);
  EXPECT_EQ(heroes.CheckUpgrade(HeroType::ShotGunner).refusal, UpgradeRefusal::MaxLevel);
  EXPECT_FALSE(heroes.Upgrade(HeroType::ShotGunner));
  EXPECT_FALSE(heroes.AnyUpgradeable());
  auto list = heroes.BuildList();
  EXPECT_TRUE(list[0].atMaxLevel);
  EXPECT_FALSE(list[0].upgradeable);
  // Without a cost there is nothing to measure the 7 tokens against, so the entry shows a cost of
  // 0 and a full bar.
  EXPECT_EQ(list[0].tokenCost, 0);
  EXPECT_FLOAT_EQ(list[0].tokenFill, 1.0f);
  EXPECT_EQ(profile, before);
}

// From level 1 the cost is 5 tokens: 3 of them fill 3 / 5 = 0.6, while 9 are shown as 5 with a
// full bar and not as 1.8.
TEST(HeroProgress, TheListShowsTokenProgressUpToTheCost) {
  ProtoData data = Heroes();
  struct Case {
    int tokens, shown;
    float fill;
  };
  for (const Case& c : {Case{3, 3, 0.6f}, Case{9, 5, 1.0f}, Case{0, 0, 0.0f}}) {
    SCOPED_TRACE(c.tokens);
    PlayerModel profile = PlayerModel::Fresh();
    profile.FindHero(HeroType::ShotGunner)->Tokens = c.tokens;
    auto list = HeroProgress(profile, data).BuildList();
    EXPECT_EQ(list[0].tokensShown, c.shown);
    EXPECT_EQ(list[0].tokenCost, 5);
    EXPECT_FLOAT_EQ(list[0].tokenFill, c.fill);
  }
}

// The order is that of the hero type, neither that of the profile's records nor that of the
// table's rows.
TEST(HeroProgress, AFreshListIsInHeroOrderWithOnlyTheFirstHeroUnlocked) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();  // records in the order ShotGunner, Sniper, Rifler
  auto list = HeroProgress(profile, data).BuildList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].hero, HeroType::ShotGunner);
  EXPECT_EQ(list[1].hero, HeroType::Rifler);
  EXPECT_EQ(list[2].hero, HeroType::Sniper);
  EXPECT_EQ(list[1].name, "Rolf Ember");
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_FALSE(list[1].unlocked || list[2].unlocked);
  // The two locked heroes have not been seen either, but only an unlocked hero can count as new.
  EXPECT_FALSE(list[0].isNew || list[1].isNew || list[2].isNew);
}

TEST(HeroProgress, AHeroUnlockedOnTheRoadIsNewOnceAndThenSelectable) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();
  HeroProgress heroes(profile, data);
  // The locked hero's entry is built before the unlock without being marked seen.
  bool marked = true;
  // `marked` starts as true, so the false below proves that the call writes it even when it marked
  // nothing.
  heroes.BuildList(&marked);
  EXPECT_FALSE(marked);
  EXPECT_FALSE(profile.FindHero(HeroType::Rifler)->Seen);
  EXPECT_FALSE(heroes.Select(HeroType::Rifler)) << "a locked hero cannot be chosen";
  EXPECT_TRUE(profile.FindHero(HeroType::ShotGunner)->Selected);

  profile.Trophies = 12;
  // The milestone of 10 is collectable only after this call has compared it with the 12 trophies,
  // so it comes before the claim.
  profile.SetCollectableMileStones(data);
  auto claim = bb::TrophyRoad(profile, data).Claim(10);
  ASSERT_EQ(claim.unlockedHero, HeroType::Rifler);
  // This must be asked before the next list is built, because that call marks the hero as seen.
  EXPECT_TRUE(heroes.AnyNewHero());

  auto list = heroes.BuildList(&marked);
  EXPECT_TRUE(marked);
  EXPECT_TRUE(list[1].unlocked);
  // The returned entry still says new although the record is already marked; otherwise the badge
  // would never be visible.
  EXPECT_TRUE(list[1].isNew);
  EXPECT_FALSE(heroes.AnyNewHero());
  EXPECT_FALSE(heroes.BuildList()[1].isNew) << "the badge shows once";

  EXPECT_TRUE(heroes.Select(HeroType::Rifler));
  EXPECT_EQ(heroes.SelectedHero(), HeroType::Rifler);
  // Counting the records proves that choosing the rifler also cleared the shotgunner.
  int selected = 0;
  for (const auto& record : profile.HeroModels) selected += record.Selected ? 1 : 0;
  EXPECT_EQ(selected, 1);
}

// 100 coins and 5 tokens cover the upgrade from level 1 throughout, so only the new mark can hold
// its badge back. The first list hides it and marks the hero as seen; the second shows it.
TEST(HeroProgress, ANewHeroShowsNoUpgradeBadgeUntilSeen) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();
  profile.Coins = 100;
  profile.FindHero(HeroType::ShotGunner)->Seen = false;
  profile.FindHero(HeroType::ShotGunner)->Tokens = 5;
  HeroProgress heroes(profile, data);
  auto first = heroes.BuildList();
  EXPECT_TRUE(first[0].isNew);
  EXPECT_FALSE(first[0].upgradeable);
  EXPECT_TRUE(heroes.BuildList()[0].upgradeable);
}

// Level 3 lies two increments above level 1: attack 12 + 2 * 3 = 18 and health 400 + 2 * 10 = 420.
// A single projectile gives the bare number.
TEST(HeroProgress, DamageTextShowsTheProjectileCountFromTwoOn) {
  ProtoData data = Heroes();
  PlayerModel profile = PlayerModel::Fresh();
  HeroProgress heroes(profile, data);
  EXPECT_EQ(heroes.StatsAt(HeroType::Sniper, 1).DamageText(), "60");
  EXPECT_EQ(heroes.StatsAt(HeroType::Rifler, 1).DamageText(), "2 * 12");
  EXPECT_EQ(heroes.StatsAt(HeroType::ShotGunner, 3).DamageText(), "5 * 18");
  EXPECT_EQ(heroes.StatsAt(HeroType::ShotGunner, 3).health, 420);
}

}  // namespace
