/*
 * Loads the local game data and the weapon list, builds settings with HeroWeaponSettings for three
 * heroes at two levels, and compares them with the same rows. Expected numbers are read from the
 * loaded data, so rebalancing a hero does not break the test, but renaming a weapon or projectile
 * does.
 */
#include <gtest/gtest.h>

#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "match/weapons/WeaponSettings.h"
#include "platform/WeaponData.h"

namespace {

// The shipped game data and weapons: each hero's gun as its level makes it.
TEST(WeaponSettings, EachHerosWeaponComesFromItsRowAndTheWeaponData) {
  bb::ProtoDataLoader& loader = bb::ProtoDataLoader::Instance();
  // The loader is a single shared instance, so settings put there by an earlier test would
  // otherwise still be in place.
  loader.settings = {};
  loader.LoadLocalData();
  const bb::ProtoData& data = *bb::ProtoData::Instance();
  std::vector<shooter::WeaponData> weapons = shooter::LoadWeaponDatas();

  struct Case {
    bb::HeroType hero;
    const char* weapon;
    // The Shotgun spends the row's Projectiles within one shot, the BurstRifle spends them as
    // shots of a burst.
    int perShot, perBurst;  // -1: the row's Projectiles
    const char* projectile;
  };
  const Case cases[] = {
      {bb::HeroType::ShotGunner, "Shotgun", -1, 1, "Pellet"},
      {bb::HeroType::Rifler, "BurstRifle", 1, -1, "Bullet"},
      {bb::HeroType::Sniper, "SniperRifle", 1, 1, "SniperRound"},
  };
  for (const Case& c : cases) {
    const bb::HeroStatData& row = data.GetHeroStatData(c.hero);
    const shooter::WeaponData* weapon = shooter::FindWeaponData(weapons, c.weapon);
    ASSERT_NE(weapon, nullptr) << c.weapon;
    // Level 1 adds no increment, level 5 adds four.
    for (int level : {1, 5}) {
      bb::WeaponSettings s = bb::HeroWeaponSettings(*weapon, row, level);
      SCOPED_TRACE(testing::Message() << c.weapon << " level " << level);
      EXPECT_EQ(s.damage, row.AttackAtLevel1 + row.AttackIncrement * (level - 1));
      EXPECT_EQ(s.clipSize, row.ClipSize);
      EXPECT_EQ(s.rateOfFire, row.RateOfFire);
      EXPECT_EQ(s.clipReloadTime, row.ReloadTime);
      EXPECT_EQ(s.numberOfProjectilesPerShot, c.perShot < 0 ? row.Projectiles : c.perShot);
      EXPECT_EQ(s.numberOfProjectilesPerBurst, c.perBurst < 0 ? row.Projectiles : c.perBurst);
      EXPECT_EQ(s.projectile, c.projectile);
      // Stops here on a wrong count, because the next line reads element 0.
      ASSERT_EQ(s.shootSounds.size(), 1u);
      EXPECT_EQ(s.shootSounds[0], weapon->shootSound);
    }
  }
  // The shotgun's pellets fan out; the rifles fire along the aim.
  EXPECT_GT(bb::AuthoredWeaponSettings(*shooter::FindWeaponData(weapons, "Shotgun")).spread, 0);
  EXPECT_EQ(bb::AuthoredWeaponSettings(*shooter::FindWeaponData(weapons, "SniperRifle")).spread, 0);
}

}  // namespace
