/*
 * Checks whom a melee blow hurts and how soon the next may start. The tests place named characters
 * around an attacker, strike through a blade parented to it, and read the result from the
 * fixture's hooks, which record hits, and its pool, which records effects. The cooldown is tested
 * apart, through TryStartAttack and Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponsFixture.h"
#include "match/weapons/MeleeWeapon.h"

namespace {

class MeleeWeaponTest : public WeaponsTest {
 protected:
  bb::MeleeWeapon& Blade(engine::GameObject& attacker) {
    engine::GameObject& object = engine::GameObject::Create("Melee");
    object.transform().SetParent(&attacker.transform(), false);
    auto& melee = object.AddComponent<bb::MeleeWeapon>();
    melee.damage = 25;
    melee.attackRange = {1.4f, 1.2f};
    melee.attackRangeYOffset = 0.2f;
    melee.pool = &pool_;
    melee.hooks = &hooks_;
    return melee;
  }
};

TEST_F(MeleeWeaponTest, TheBoxInFrontOfTheAttackerHurtsEachOtherCharacterOnce) {
  engine::GameObject& attacker = Character("Attacker", {0, 0});
  Character("Front", {1.2f, 0});                                  // inside the box when facing right
  Character("Behind", {-1.2f, 0});                                // inside it when facing left
  Character("Far", {2.8f, 0});                                    // beyond the box's reach
  Character("Above", {0.7f, 1.8f});                               // over the box
  Box("Crate", bb::combat_tags::Crate, {0.7f, 0}, {0.5f, 0.5f});  // only characters take blows
  // A second collider on a child of the front character: still one blow.
  engine::GameObject& limb = engine::GameObject::Create("Limb");
  // The limb travels with the front character, so the box meets two colliders that belong to one
  // victim.
  limb.transform().SetParent(&engine::GameObject::Find("Front")->transform(), false);
  limb.AddComponent<engine::CircleCollider2D>().radius = 0.3f;

  bb::ShotOwner owner{4, &attacker, true};
  bb::MeleeWeapon& melee = Blade(attacker);
  struct Case {
    int facing;
    bool mine;
    std::vector<std::string> hurt;
  };
  const Case cases[] = {{1, true, {"Front"}}, {-1, true, {"Behind"}}, {1, false, {}}};
  for (const Case& c : cases) {
    // The records add up across blows, so they are emptied before each one.
    hooks_.hits.clear();
    pool_.shown.clear();
    owner.mine = c.mine;
    // Attack is called directly, with no Tick between the cases: the cooldown is asked for in
    // TryStartAttack, not here.
    melee.Attack(c.mine, owner, 3, c.facing);
    EXPECT_EQ(hooks_.Targets(), c.hurt) << "facing " << c.facing << (c.mine ? " mine" : " a copy");
    for (const auto& hit : hooks_.hits) {
      EXPECT_EQ(hit.attackerId, 4);
      EXPECT_EQ(hit.powerUps, 3);
      EXPECT_EQ(hit.damage, 25);
      EXPECT_EQ(hit.source, bb::DamageSource::Melee);
    }
    EXPECT_EQ(pool_.Names().size(), c.hurt.size()) << "a body-hit effect at each one struck";
    // This holds for a copy as well, although it hurts nobody and shows no effect.
    EXPECT_TRUE(melee.IsAttacking());
  }
}

TEST_F(MeleeWeaponTest, ABlowWaitsForItsCooldown) {
  engine::GameObject& attacker = Character("Attacker", {0, 0});
  bb::MeleeWeapon& melee = Blade(attacker);
  melee.attackSpeed = 2;  // a blow every half second at most
  EXPECT_TRUE(melee.TryStartAttack());
  EXPECT_FALSE(melee.TryStartAttack());
  // 24 steps of 0.02 s make 0.48 s, just short of the 1 / 2 = 0.5 s wait.
  for (int i = 0; i < 24; ++i) melee.Tick(0.02f);
  EXPECT_FALSE(melee.TryStartAttack()) << "0.48 s";
  melee.Tick(0.02f);
  // The 25th step brings the sum to 0.5 s, and this sliver carries it past any rounding error in
  // the added floats.
  melee.Tick(0.001f);
  EXPECT_TRUE(melee.TryStartAttack());
}

}  // namespace
