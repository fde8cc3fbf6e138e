// The character's arithmetic: hit damage by power-ups (in single precision), the shield before the hit
// points, the multi-kill row of a chain, the cut of a dig, regeneration and the auto-aim choice.
#include <gtest/gtest.h>

#include "match/character/CharacterRules.h"

namespace {

using bb::AutoAimChoice;
using engine::Vec2;
using engine::Vec3;

// The factor is 1 plus a tenth per power-up, and the product loses its fraction: one power-up on
// 25 gives 27.5 and so 27, two on 33 give 39.6 and so 39. Rounding to the nearest, or working in
// double, would break some of these rows.
TEST(HitDamage, EachPowerUpAddsATenthCutTowardZeroInSinglePrecision) {
  struct Case {
    int powerUps, value, damage;
  };
  const Case cases[] = {
      {0, 40, 40}, {1, 40, 44}, {2, 40, 48}, {3, 40, 52}, {4, 40, 56},  {5, 40, 60},
      {6, 40, 64}, {7, 40, 68}, {8, 40, 72}, {9, 40, 76}, {10, 40, 80}, {1, 25, 27},
      {2, 33, 39}, {0, 0, 0},
      // Where float and double part: 1.3f x 90 is 116.99999 and 1.4f x 45 is 63.000004.
      {3, 90, 116}, {3, 170, 220}, {4, 45, 63}, {4, 85, 119},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bb::HitDamage(c.powerUps, c.value), c.damage) << c.powerUps << " power-ups, hit of " << c.value;
}

TEST(TakeHit, TheShieldTakesTheHitFirstAndTheRestComesOffTheHitPoints) {
  struct Case {
    int hp, shield, damage, hpAfter, shieldAfter;
  };
  const Case cases[] = {
      {100, 30, 52, 78, 0},   // overflow into health
      {100, 60, 52, 100, 8},  // the shield holds it all
      {100, 52, 52, 100, 0},  // exactly the shield
      {100, 0, 40, 60, 0},
      {20, 5, 60, 0, 0},      // not below 0
  };
  for (const Case& c : cases) {
    // The hit points lose only what the shield could not take: 52 on a shield of 30 leaves 22, and
    // 100 - 22 = 78.
    const bb::Vitals after = bb::TakeHit({c.hp, c.shield}, c.damage);
    EXPECT_EQ(after.hp, c.hpAfter) << "hp " << c.hp << " shield " << c.shield << " hit " << c.damage;
    EXPECT_EQ(after.shield, c.shieldAfter) << "hp " << c.hp << " shield " << c.shield << " hit " << c.damage;
  }
}

// The arguments are the length of the chain and the number of rows. The row is the length less
// one, held to the last row: 7 kills with 3 rows would be row 6, so row 2 is used. Row 0 is never
// the answer in these cases.
TEST(MultikillRow, ChainsUseTheRowOfTheirLengthAndThenTheLastRow) {
  EXPECT_EQ(bb::MultikillRow(1, 4), std::nullopt) << "a single kill earns no bonus";
  EXPECT_EQ(bb::MultikillRow(2, 4), 1);
  EXPECT_EQ(bb::MultikillRow(3, 4), 2);
  EXPECT_EQ(bb::MultikillRow(3, 2), 1) << "a table of two rows gives row 1 again";
  EXPECT_EQ(bb::MultikillRow(7, 3), 2);
  EXPECT_EQ(bb::MultikillRow(3, 0), std::nullopt) << "no table, no bonus";
}

TEST(DigCut, SidewaysDigsAreRaisedMoreThanDigsUpOrDown) {
  struct Case {
    Vec2 stick;
    Vec2 center;
  };
  const Case cases[] = {
      {{1, 0}, {10.3f, 5.458f}},
      {{-1, 0.0005f}, {9.7f, 5.458f}},  // still sideways
      {{0, -1}, {10, 4.7f + 0.34f}},
      {{0, 1}, {10, 5.3f + 0.34f}},
      {{3, 4}, {10.18f, 5.24f + 0.34f}},  // the direction is normalised
  };
  for (const Case& c : cases) {
    const bb::DigCut cut = bb::DigCutFor({10, 5}, c.stick);
    EXPECT_NEAR(cut.center.x, c.center.x, 1e-3f) << c.stick.x << ", " << c.stick.y;
    EXPECT_NEAR(cut.center.y, c.center.y, 1e-3f) << c.stick.x << ", " << c.stick.y;
    EXPECT_EQ(cut.size, (Vec2{2.8f, 2.8f}));
  }
}

TEST(Regeneration, AfterFourQuietSecondsATenthEverySecondAndAHitStopsItAgain) {
  bb::Regeneration regen;
  int hp = 40;
  const int maxHealth = 100;
  std::vector<float> healedAt;
  float t = 0;
  auto run = [&](float seconds) {
    // The added half rounds to the nearest whole step; plain truncation could lose a step when the
    // float product falls just short.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      t += 1.0f / 60;
      const int add = regen.Step(1.0f / 60, hp, maxHealth, false, 4, 0.1f);
      if (add > 0) {
        // Step returns the points to add, and the caller adds them and holds the sum to the
        // maximum.
        hp = std::min(maxHealth, hp + add);
        healedAt.push_back(t);
      }
    }
  };
  run(3.9f);
  EXPECT_EQ(hp, 40) << "nothing before 4 s";
  // The runs end between ticks so that a small drift in the summed time cannot change a count: 4.5
  // s have passed here, with one tick at 4 s, and the next run ends at 6.5 s, after those at 5 s
  // and 6 s.
  run(0.6f);
  ASSERT_EQ(healedAt.size(), 1u);
  EXPECT_NEAR(healedAt[0], 4.0f, 0.05f);
  EXPECT_EQ(hp, 50);
  run(2.0f);
  EXPECT_EQ(hp, 70) << "10 a second";
  regen.Restart();  // a hit or a shot
  run(3.9f);
  EXPECT_EQ(hp, 70) << "a hit stops it for another 4 s";
  // This ends 7.9 s after the restart; the ticks at 4, 5 and 6 s bring 70 to 100, and the one due
  // at 7 s adds nothing.
  run(4.0f);
  EXPECT_EQ(hp, 100) << "up to the maximum";
  const std::size_t ticks = healedAt.size();
  run(2.0f);
  EXPECT_EQ(healedAt.size(), ticks) << "nothing at the maximum";
  // A single step of 5 s is longer than the 4 s wait, so the wait does not explain the 0.
  EXPECT_EQ(regen.Step(5, 50, 100, true, 4, 0.1f), 0) << "the dead do not heal";
}

TEST(AutoAim, NearPlayersWinAndFarOnesGiveWayToCloseCratesAndDummies) {
  const Vec3 me{0, 0, 0};
  AutoAimChoice choice;  // range 10, players preferred within 5, crates within 3 against a far player
  struct Case {
    const char* what;
    std::vector<Vec3> players, crates, dummies;
    std::optional<Vec3> target;
  };
  // Targets are compared exactly, so the choice must hand back the position it was given. In the
  // 3D row the player is only 3 away in the plane, but the depth of 10 makes it about 10.4, beyond
  // the range of 10.
  const Case cases[] = {
      {"nothing in range", {{11, 0, 0}}, {{12, 0, 0}}, {}, std::nullopt},
      {"the nearest player", {{4, 0, 0}, {-2, 1, 0}}, {}, {}, Vec3{-2, 1, 0}},
      {"a near player beats a nearer crate", {{4, 0, 0}}, {{1, 0, 0}}, {}, Vec3{4, 0, 0}},
      {"a far player gives way to a crate within 3", {{8, 0, 0}}, {{2.5f, 0, 0}}, {}, Vec3{2.5f, 0, 0}},
      {"but not to a crate beyond 3", {{8, 0, 0}}, {{4, 0, 0}}, {}, Vec3{8, 0, 0}},
      {"without players any crate in range", {}, {{9, 0, 0}, {7, 0, 0}}, {}, Vec3{7, 0, 0}},
      {"a dummy nearer than the crate", {}, {{6, 0, 0}}, {{3, 0, 0}}, Vec3{3, 0, 0}},
      {"a dummy farther than the crate", {}, {{3, 0, 0}}, {{6, 0, 0}}, Vec3{3, 0, 0}},
      {"distances are in 3D", {{3, 0, 10}}, {}, {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(bb::ChooseAutoAimTarget(me, c.players, c.crates, c.dummies, choice), c.target) << c.what;
}

}  // namespace
