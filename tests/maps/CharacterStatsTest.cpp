/*
 * Feeds one stat row and one look through StartingStats for three hero types, and checks which
 * source each number comes from and how it grows with the level.
 */
#include <gtest/gtest.h>

#include "match/CharacterStats.h"
#include "platform/CharacterData.h"

namespace {

bb::HeroStatData Row(bb::HeroType hero) {
  bb::HeroStatData row;
  row.Hero = hero;
  row.AttackAtLevel1 = 14;
  row.AttackIncrement = 2;
  row.Projectiles = 5;
  row.HpAtLevel1 = 420;
  row.HpIncrement = 28;
  row.ClipSize = 3;
  row.ReloadTime = 1.6f;
  row.RateOfFire = 1.1f;
  return row;
}

TEST(CharacterStats, TheLocalHumanTakesHitPointsByLevelAndBotsKeepTheLooks) {
  shooter::CharacterData look;
  // 140 differs from the row's 420, so a mix-up of the two health sources shows.
  look.maxHealth = 140;
  struct Case {
    bb::HeroType hero;
    int level;
    bool localHuman;
    int maxHealth, damage, perShot, perBurst;
  };
  // A level adds level - 1 increments: attack at level 10 is 14 + 9 * 2 = 32. The row's five
  // projectiles become five per shot for ShotGunner and five per burst for Rifler, while Sniper
  // gets one of each whatever the row says.
  const Case cases[] = {
      {bb::HeroType::ShotGunner, 1, true, 420, 14, 5, 1},
      {bb::HeroType::ShotGunner, 4, true, 420 + 3 * 28, 14 + 3 * 2, 5, 1},
      {bb::HeroType::ShotGunner, 4, false, 140, 14 + 3 * 2, 5, 1},  // a bot: the look's health, the sheet's attack
      {bb::HeroType::Rifler, 2, true, 448, 16, 1, 5},
      {bb::HeroType::Sniper, 10, false, 140, 32, 1, 1},
  };
  for (const Case& c : cases) {
    bb::CharacterStats stats = bb::StartingStats(Row(c.hero), c.level, look, c.localHuman);
    const auto label = testing::Message() << static_cast<int>(c.hero) << " level " << c.level << (c.localHuman ? " human" : " bot");
    EXPECT_EQ(stats.maxHealth, c.maxHealth) << label;
    EXPECT_EQ(stats.weapon.damage, c.damage) << label;
    EXPECT_EQ(stats.weapon.projectilesPerShot, c.perShot) << label;
    EXPECT_EQ(stats.weapon.projectilesPerBurst, c.perBurst) << label;
    EXPECT_EQ(stats.weapon.clipSize, 3) << label;
    EXPECT_FLOAT_EQ(stats.weapon.clipReloadTime, 1.6f) << label;
    EXPECT_FLOAT_EQ(stats.weapon.rateOfFire, 1.1f) << label;
  }
}

}  // namespace
