/*
 * Flies projectiles by hand, one Step at a time, and checks where they stop, what they damage or
 * cut and which effect they leave. A test fills in a launch, the fixture's Shot puts it into the
 * world, and the outcome is read from the shot itself, the hooks that record hits and cuts, and
 * the pool that records effects. Hits and cuts belong to the owner's own shot, while a copy on
 * another client still ends and shows its effect. Explosive rounds go the same way, with a blast
 * around the point of impact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WeaponsFixture.h"

namespace {

using engine::Vec2;

// The damage, power-ups, player id and stamp size are set to distinct values so that a test can
// recognise them in the recorded hits and cuts.
bb::ProjectileLaunch Launch(float speed, engine::GameObject* shooter = nullptr, bool mine = true) {
  bb::ProjectileLaunch launch;
  launch.speed = speed;
  launch.damage = 30;
  launch.powerUps = 2;
  launch.stampSize = {1.5f, 1.5f};
  launch.owner.playerId = 7;
  launch.owner.character = shooter;
  launch.owner.mine = mine;
  return launch;
}

class ProjectileTest : public WeaponsTest {};

TEST_F(ProjectileTest, StopsExactlyAtTheMaximumDistanceAndEndsOnTheNextFrameWithoutAnEffect) {
  bb::ProjectileLaunch launch = Launch(32.5f);  // 0.65 m a step of 0.02 s: 19.5 m after 30 steps
  launch.maxDistance = 20;
  bb::Projectile& shot = Shot({0, 0}, 0, launch);
  for (int i = 0; i < 30; ++i) shot.Step(0.02f);
  EXPECT_NEAR(shot.Travelled(), 19.5f, 1e-3f);
  EXPECT_FALSE(shot.MaxDistanceReached());

  // A full step would reach 20.15 m, so this one is cut short to land on 20.
  shot.Step(0.02f);
  EXPECT_FLOAT_EQ(shot.transform().position().x, 20.0f);
  EXPECT_TRUE(shot.MaxDistanceReached());
  EXPECT_FALSE(shot.Ended()) << "it shows at the end of its range for one frame";

  shot.Step(0.02f);
  EXPECT_TRUE(shot.Ended());
  EXPECT_FLOAT_EQ(shot.transform().position().x, 20.0f);
  EXPECT_TRUE(pool_.shown.empty()) << "no impact effect at the end of the range";
  shot.Step(0.02f);
  // The extra step after the end must not hand the shot back to the pool a second time.
  EXPECT_EQ(pool_.returned, 1);
}

// Everything on one line along +x, hit by one long sweep: what it passes and what it stops at.
TEST_F(ProjectileTest, FliesThroughItsShooterPickupsAndPortalsAndStopsAtTheFirstHitOnItsPath) {
  struct Case {
    const char* name;
    bool crate;  // a crate at 8 m
    bool mine;
    std::vector<std::string> damaged;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {"a crate before the enemy", true, true, {"Crate"}, {"ObstacleHit"}},
      {"only the enemy", false, true, {"Enemy"}, {"BodyHit"}},
      {"a copy on another client", false, false, {}, {"BodyHit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The enemy is made first: the world's own order is not the path's.
    engine::GameObject& enemy = Character("Enemy", {10, 0});
    engine::GameObject* crate = c.crate ? &Box("Crate", bb::combat_tags::Crate, {8, 0}, {1, 1}) : nullptr;
    engine::GameObject& portal = Box("Portal", bb::combat_tags::Portal, {6, 0}, {1, 2}, true);
    engine::GameObject& pickup = Box("Pickup", bb::combat_tags::Pickup, {4, 0}, {1, 1}, true);
    // The shooter stands at 1 m and the shot starts at 0.5 m, so the sweep has to cross its own
    // shooter first.
    engine::GameObject& shooter = Character("Shooter", {1, 0});

    bb::Projectile& shot = Shot({0.5f, 0}, 0, Launch(100, &shooter, c.mine));
    shot.Step(0.2f);  // 20 m in one sweep
    EXPECT_TRUE(shot.Ended());
    EXPECT_EQ(hooks_.Targets(), c.damaged);
    EXPECT_EQ(pool_.Names(), c.effects);
    if (!hooks_.hits.empty()) {
      EXPECT_EQ(hooks_.hits[0].damage, 30);
      EXPECT_EQ(hooks_.hits[0].powerUps, 2);
    }
    if (c.mine && !c.crate) {
      EXPECT_EQ(hooks_.hits[0].attackerId, 7);
    }
    // The near face of the crate is at 8 - 0.5 = 7.5 m and that of the enemy at 10 - 0.4 = 9.6 m.
    // The shot's centre rests its own radius of 0.1 m before that.
    float stop = c.crate ? 7.5f : 9.6f;
    EXPECT_NEAR(shot.transform().position().x, stop - 0.1f, 0.02f) << "it ends where its circle touched";

    // The cases share one world, so everything is destroyed and a frame is run before the next; a
    // leftover enemy or crate would stand in its path.
    for (engine::GameObject* o : {&enemy, crate, &portal, &pickup, &shooter, &shot.gameObject()})
      if (o) engine::GameObject::Destroy(*o);
    Frames(1);
    hooks_.hits.clear();
    pool_.shown.clear();
  }
}

TEST_F(ProjectileTest, AProtectedCharacterShowsItsShieldAndTakesNothing) {
  Character("Enemy", {5, 0});
  hooks_.protectedName = "Enemy";
  bb::Projectile& shot = Shot({0, 0}, 0, Launch(100));
  // The shield stops the shot like a body would; what changes is the effect and the missing hit.
  shot.Step(0.1f);
  EXPECT_TRUE(shot.Ended());
  EXPECT_TRUE(hooks_.hits.empty());
  EXPECT_EQ(pool_.Names(), std::vector<std::string>{"ShieldHit"});
}

TEST_F(ProjectileTest, TerrainIsCutAtTheHitPointByTheOwnerOnly) {
  // The size is given in pixels, 32 to the metre, and the position is the top-left corner.
  Slab({4, 2}, 64, 128);  // 2 m wide, 4 m high: x 4..6, y -2..2
  for (bool mine : {true, false}) {
    hooks_.cuts.clear();
    bb::Projectile& shot = Shot({0, 0}, 0, Launch(100, nullptr, mine));
    shot.Step(0.1f);
    EXPECT_TRUE(shot.Ended());
    if (mine) {
      ASSERT_EQ(hooks_.cuts.size(), 1u);
      EXPECT_NEAR(hooks_.cuts[0].center.x, 4, 0.05f);
      EXPECT_NEAR(hooks_.cuts[0].center.y, 0, 0.15f);
      // The cut takes its size from the launch's stamp, not from the size of the shot.
      EXPECT_EQ(hooks_.cuts[0].size, (Vec2{1.5f, 1.5f}));
    } else {
      EXPECT_TRUE(hooks_.cuts.empty());
    }
  }
}

TEST_F(ProjectileTest, SlowingDownKeepsTheFlightFromTurningBackWhenAsked) {
  for (bool keep : {true, false}) {
    bb::ProjectileLaunch launch = Launch(10);
    // From 10 m/s at -20 m/s² the speed reaches zero after 0.5 s, at 10 * 0.5 - 10 * 0.25 = 2.5 m.
    // Without the limit the shot flies back and is near its start after 1 s.
    launch.acceleration = -20;
    bb::Projectile& shot = Shot({0, 0}, 0, launch);
    shot.keepVelocityAboveZero = keep;
    for (int i = 0; i < 50; ++i) shot.Step(0.02f);  // 1 s: the speed would be -10 m/s by now
    if (keep) {
      EXPECT_EQ(shot.CurSpeed(), 0);
      // Moving in steps of 0.02 s puts the stop up to about 0.1 m off the exact 2.5 m, hence the
      // wide tolerance.
      EXPECT_NEAR(shot.transform().position().x, 2.5f, 0.15f) << "stopped where the speed reached zero";
    } else {
      EXPECT_LT(shot.CurSpeed(), 0);
      EXPECT_LT(shot.transform().position().x, 0.1f) << "came back";
    }
  }
}

TEST_F(ProjectileTest, LeavingTheMapEndsQuietlyAndALifetimeEndsWithTheImpactEffect) {
  bb::ProjectileWorld bounded = World();
  bounded.hasBounds = true;
  bounded.boundOffset = {0, 0};
  // The bounds reach 3 m from the centre to each side, not 3 m in all: the shot is still flying at
  // 2.8 m.
  bounded.bounds = {3, 3};
  bb::Projectile& leaving = Shot({0, 0}, 90, Launch(10));
  // The shot is launched anew with the bounded world before its first step, since the limits come
  // with the world given to Reset.
  leaving.Reset(Launch(10), bounded);
  for (int i = 0; i < 14; ++i) leaving.Step(0.02f);  // 2.8 m up
  EXPECT_FALSE(leaving.Ended());
  // Two more steps of 0.2 m bring it to 3.2 m, past the limit.
  for (int i = 0; i < 2; ++i) leaving.Step(0.02f);
  EXPECT_TRUE(leaving.Ended());
  EXPECT_GT(leaving.transform().position().y, 3);
  EXPECT_TRUE(pool_.shown.empty());

  bb::ProjectileLaunch shortLived = Launch(10);
  shortLived.lifetime = 0.1f;
  bb::Projectile& fading = Shot({0, 0}, 0, shortLived);
  // Four steps make 0.08 s and six make 0.12 s; the fifth, which falls right on the lifetime of
  // 0.1 s, is not judged because rounding could tip it either way.
  for (int i = 0; i < 4; ++i) fading.Step(0.02f);
  EXPECT_FALSE(fading.Ended());
  for (int i = 0; i < 2; ++i) fading.Step(0.02f);
  EXPECT_TRUE(fading.Ended());
  EXPECT_EQ(pool_.Names(), std::vector<std::string>{"ObstacleHit"});
}

TEST_F(ProjectileTest, EndsWhenItsOwnerIsGoneIfTheWeaponSaysSo) {
  engine::GameObject& shooter = Character("Shooter", {-5, 0});
  bb::ProjectileLaunch launch = Launch(10, &shooter);
  launch.destroyWhenOwnerDies = true;
  bb::Projectile& shot = Shot({0, 0}, 0, launch);
  shot.Step(0.02f);
  EXPECT_FALSE(shot.Ended());
  engine::GameObject::Destroy(shooter);
  // The frame lets the destruction take effect before the shot looks for its owner again.
  Frames(1);
  shot.Step(0.02f);
  EXPECT_TRUE(shot.Ended());
}

// An explosive round hits a crate. Around it: a character in the open, one behind a wall, the shooter.
class ExplosionTest : public WeaponsTest {
 protected:
  // The radius is set on the shot after it is launched and before its first step, which may
  // already bring the impact.
  bb::Projectile& Rocket(engine::GameObject* shooter, Vec2 from = {0, 0}) {
    bb::Projectile& shot = Shot(from, 0, Launch(100, shooter));
    shot.explosionRadius = 3;
    return shot;
  }
};

TEST_F(ExplosionTest, CoverShieldsWhatStandsBehindIt) {
  // The rocket stops at 5 - 0.5 - 0.1 = 4.4 m, and the blast spreads from there.
  Box("Crate", bb::combat_tags::Crate, {5, 0}, {1, 1});
  Character("Open", {4, 2});
  // The wall spans x 1.75..4.25 and y -1.35..-1.05. The line from the blast at (4.4, 0) to the
  // covered character crosses it at about x 4.2.
  Box("Wall", "Untagged", {3, -1.2f}, {2.5f, 0.3f});
  Character("Covered", {4, -2});
  // About 2.1 m from the blast and so within its radius of 3: the shooter is spared by rule, not
  // by distance.
  engine::GameObject& shooter = Character("Shooter", {2.5f, 0.8f});
  bb::Projectile& shot = Rocket(&shooter);
  shot.Step(0.1f);
  EXPECT_TRUE(shot.Ended());
  std::vector<std::string> targets = hooks_.Targets();
  // Sorted because the order in which a blast finds its victims is not part of what is checked.
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(targets, (std::vector<std::string>{"Crate", "Open"}))
      << "the crate once, the character in the open; not the covered one, not the shooter";
  for (const auto& hit : hooks_.hits) {
    if (hit.target == "Open") {
      EXPECT_EQ(hit.source, bb::DamageSource::Explosion);
    }
  }
  EXPECT_EQ(pool_.Names(), std::vector<std::string>{"Explosion"});

  hooks_.hits.clear();
  hooks_.hurtSelf = true;
  Rocket(&shooter).Step(0.1f);
  std::vector<std::string> withSelf = hooks_.Targets();
  EXPECT_NE(std::find(withSelf.begin(), withSelf.end(), "Shooter"), withSelf.end());
}

TEST_F(ExplosionTest, TerrainIsCutOnceAtTheBlastsCentre) {
  // A slab whose top-left corner lies far from the blast: x -20..6, y -6..-1.
  Slab({-20, -1}, 832, 160);
  Box("Crate", bb::combat_tags::Crate, {5, 0}, {1, 1});
  bb::Projectile& shot = Rocket(nullptr);
  shot.Step(0.1f);
  // The rocket strikes the crate, not the slab, whose top lies 1 m below the blast. The slab is
  // cut all the same, at the blast's centre and not at its own corner.
  ASSERT_EQ(hooks_.cuts.size(), 1u);
  EXPECT_NEAR(hooks_.cuts[0].center.x, 4.4f, 0.05f);
  EXPECT_NEAR(hooks_.cuts[0].center.y, 0, 1e-3f);
  EXPECT_EQ(hooks_.cuts[0].size, (Vec2{1.5f, 1.5f}));
}

TEST_F(ExplosionTest, OnlyTheOwnersCopyHurts) {
  Box("Crate", bb::combat_tags::Crate, {5, 0}, {1, 1});
  Character("Open", {4, 2});
  bb::Projectile& shot = Shot({0, 0}, 0, Launch(100, nullptr, false));
  shot.explosionRadius = 3;
  // Both the crate and the character are within reach, so the empty list of hits comes from the
  // shot being a copy.
  shot.Step(0.1f);
  EXPECT_TRUE(hooks_.hits.empty());
  EXPECT_EQ(pool_.Names(), std::vector<std::string>{"Explosion"}) << "every client sees the blast";
}

}  // namespace
