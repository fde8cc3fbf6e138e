/*
 * Checks how a shot's pellets are spread and how its random turn follows from a seed. ShotAngles
 * lays out an even fan and adds one inaccuracy angle to all of it, drawn from the seed, so equal
 * arguments give equal shots.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "match/weapons/ShotPattern.h"

namespace {

TEST(ShotPattern, PelletsFanEvenlyOverTheSpread) {
  struct Case {
    int pellets;
    std::vector<float> angles;
  };
  // The range from -10 to 10 is divided into equal slices with a pellet in the middle of each:
  // five slices of 4 degrees give -8, -4, 0, 4 and 8.
  const Case cases[] = {{1, {0}}, {2, {-5, 5}}, {5, {-8, -4, 0, 4, 8}}};
  for (const Case& c : cases) {
    std::vector<float> angles = bb::ShotAngles(c.pellets, 10, 0, 1234);
    ASSERT_EQ(angles.size(), c.angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i)
      EXPECT_NEAR(angles[i], c.angles[i], 1e-5f) << c.pellets << " pellets, pellet " << i;
  }
}

TEST(ShotPattern, EveryPelletOfAShotTurnsByTheSameInaccuracyFromItsSeed) {
  std::vector<float> a = bb::ShotAngles(5, 10, 3, 987654);
  std::vector<float> again = bb::ShotAngles(5, 10, 3, 987654);
  std::vector<float> other = bb::ShotAngles(5, 10, 3, 987655);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  float shared = bb::ShotInaccuracyAngle(987654, 3);
  EXPECT_GE(shared, -3);
  EXPECT_LT(shared, 3);
  const std::array<float, 5> fan{-8, -4, 0, 4, 8};
  for (std::size_t i = 0; i < fan.size(); ++i) EXPECT_NEAR(a[i] - fan[i], shared, 1e-5f);
}

TEST(ShotPattern, TheSeedsValueIsPinnedAndNeighbouringSeedsSpreadEvenly) {
  // Every client must compute exactly these values: a change here splits the clients' shots.
  EXPECT_EQ(bb::ShotRandom01(0), 0x1.eef2dp-2f);
  // The hexadecimal literals state the floats exactly, so the comparison needs no tolerance.
  EXPECT_EQ(bb::ShotRandom01(2147483646), 0x1.971b6ap-1f);

  std::array<int, 10> bins{};
  for (int seed = 0; seed < 10000; ++seed) {
    float r = bb::ShotRandom01(seed);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // The index stays within 0..9 only because the value was just asserted to be below 1.
    ++bins[static_cast<std::size_t>(r * 10)];
  }
  for (int count : bins) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
