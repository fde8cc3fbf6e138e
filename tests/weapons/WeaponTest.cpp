/*
 * Fires weapons built by Gun into the fixture's noting pool and reads back what was spawned and
 * how it moves. The tests cover three stages: the spread of a shot from its seed, the direction
 * when the character is mirrored, and the fire control that turns held input into callbacks.
 * Projectiles are stepped by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponsFixture.h"
#include "match/weapons/ProjectilePrefabs.h"
#include "match/weapons/ShotPattern.h"
#include "match/weapons/Weapon.h"

namespace {

using engine::Vec2;

class WeaponTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    bb::RegisterProjectilePrefabs();
  }

  // A character's weapon mount at `at`, aimed along `aimDegrees`, facing left when `left` (mirrored, and
  // turned half round, as the character turns its mount).
  bb::Weapon& Gun(Vec2 at, float aimDegrees, bool left) {
    engine::GameObject& character = engine::GameObject::Create("Hero");
    character.transform().SetPosition(at);
    character.transform().localScale = {left ? -1.0f : 1.0f, 1, 1};
    engine::GameObject& mount = engine::GameObject::Create("Mount");
    mount.transform().SetParent(&character.transform(), false);
    // For an aim of 150 facing left the mount stands at 330, directly opposite the aim; the shot
    // is still expected to fly at 150.
    mount.transform().localRotation = aimDegrees + (left ? 180.0f : 0.0f);
    shooter::WeaponData data;
    data.name = "Shotgun";
    data.sprite = "Shotgun";
    data.projectile = "Pellet";
    bb::WeaponSettings s = bb::AuthoredWeaponSettings(data);
    s.numberOfProjectilesPerShot = 5;
    s.spread = 10;
    s.inaccuracy = 3;
    s.maxDistance = 0;
    s.projectileAcceleration = 0;
    s.damage = 12;
    bb::Weapon& weapon = bb::MountWeapon(mount, data, s);
    // Points the weapon at the fixture's pool and hooks, which is how the tests get to see its
    // pellets.
    weapon.world = World();
    weapon.owner.playerId = 3;
    weapon.owner.character = &character;
    return weapon;
  }
};

TEST_F(WeaponTest, EveryClientDrawsTheSamePelletsForTheSameSeed) {
  // The world rotation each pellet of a shot flies along.
  auto shoot = [&](bb::Weapon& weapon, int seed) {
    // The pool's lists only grow, so the count before the shot marks where its own spawns begin.
    // `shown` and `objects` share their indices.
    std::size_t from = pool_.shown.size();
    weapon.Shoot(0, seed);
    std::vector<float> headings;
    for (std::size_t i = from; i < pool_.shown.size(); ++i) {
      if (pool_.shown[i].name == "Pellet") headings.push_back(pool_.objects[i]->transform().rotation());
    }
    return headings;
  };
  // Two clients' copies of one character, aiming 30 degrees up: the shot of seed 42 on each.
  bb::Weapon& here = Gun({0, 0}, 30, false);
  // Only the position differs between the copies, so equal headings show that it plays no part in
  // the spread.
  bb::Weapon& there = Gun({0, 50}, 30, false);
  std::vector<float> a = shoot(here, 42);
  std::vector<float> b = shoot(there, 42);
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  float shared = bb::ShotInaccuracyAngle(42, 3);
  // Matches the middles of five equal slices of -10 to 10: each is 4 wide, so the first middle is
  // -10 + 2 = -8.
  const float fan[] = {-8, -4, 0, 4, 8};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(a[i], 30 + shared + fan[i], 1e-4f) << "pellet " << i;
    EXPECT_EQ(a[i], b[i]) << "pellet " << i;
  }
  // Index 2 is the middle pellet only while the pellets are the first things the shot takes from
  // the pool.
  auto* middle = pool_.objects[2]->GetComponent<bb::Projectile>();
  Vec2 before = middle->transform().position().xy();
  middle->Step(0.01f);
  Vec2 step = middle->transform().position().xy() - before;
  EXPECT_NEAR(std::atan2(step.y, step.x) * 180.0f / 3.14159265f, a[2], 0.01f) << "it flies along its rotation";

  std::vector<float> other = shoot(here, 43);
  ASSERT_EQ(other.size(), 5u);
  EXPECT_GT(std::fabs(other[2] - a[2]), 1e-3f) << "another seed, another inaccuracy";

  // `here` fired seeds 42 and 43; five pellets still cost one round.
  EXPECT_EQ(here.FireState().CurAmmo(), here.settings.ammo - 2) << "each shot takes one from the reserve";
  // Two shots without a step between them leave a single kick, so the offset is set and does not
  // add up.
  EXPECT_FLOAT_EQ(here.transform().localPosition.x, -here.settings.kickbackAmount);
}

TEST_F(WeaponTest, ACharacterFacingLeftShootsWhereItAims) {
  bb::Weapon& weapon = Gun({0, 0}, 150, true);  // aiming up and to the left
  weapon.settings.numberOfProjectilesPerShot = 1;
  // With one pellet and no inaccuracy the heading must be the aim itself.
  weapon.settings.inaccuracy = 0;
  weapon.Shoot(0, 1);
  auto projectiles = engine::GameObject::FindObjectsOfType<bb::Projectile>();
  ASSERT_EQ(projectiles.size(), 1u);
  Vec2 before = projectiles[0]->transform().position().xy();
  projectiles[0]->Step(0.01f);
  Vec2 step = projectiles[0]->transform().position().xy() - before;
  EXPECT_NEAR(std::atan2(step.y, step.x) * 180.0f / 3.14159265f, 150, 0.01f);
  EXPECT_EQ(projectiles[0]->Launch().damage, 12);
  EXPECT_EQ(projectiles[0]->Launch().owner.playerId, 3);
}

TEST_F(WeaponTest, TheFireControlSendsEachShotWithTheAimAndTellsTheHudOfADryPull) {
  bb::Weapon& weapon = Gun({0, 0}, 0, false);
  weapon.settings.clipSize = 1;
  weapon.settings.rateOfFire = 5;
  weapon.settings.clipReloadTime = 100;
  // The settings changed after mounting, so the fire state has to be reset to take up the clip of
  // 1.
  weapon.FireState().Reset(weapon.settings);
  std::vector<Vec2> sent;
  int acknowledged = 0, dryPulls = 0;
  weapon.onShoot = [&](Vec2 aim) { sent.push_back(aim); };
  weapon.onAcknowledge = [&] { ++acknowledged; };
  weapon.onDryShot = [&] { ++dryPulls; };
  bb::FireInput input;
  input.shootHeld = true;
  // A unit vector that differs from the mount's own angle of 0, so the check shows that the
  // input's aim is what gets sent.
  input.aim = {0.6f, 0.8f};
  for (int i = 0; i < 100; ++i) weapon.StepFireControl(0.02f, input);  // 2 s held: 1 shot, then dry
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Vec2{0.6f, 0.8f}));
  // The trigger stays down for all 100 steps, so one dry pull means it is told once per hold and
  // not on each empty step.
  EXPECT_EQ(dryPulls, 1);
  EXPECT_GT(acknowledged, 2);
}

}  // namespace
