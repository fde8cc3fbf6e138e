/*
 * Computes a shot's pellet angles from its arguments alone, with no state kept between calls, so
 * equal inputs give equal angles. ShotAngles adds one seeded turn to each place in the fan.
 */
#include "match/weapons/ShotPattern.h"

#include "engine/core/Random.h"

namespace bb {
namespace {

// splitmix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

float ShotRandom01(std::int32_t seed) {
  // Going through the unsigned 32-bit type keeps a negative seed from being sign-extended: -1
  // becomes 4294967295.
  engine::DeterministicRandom random(Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))));
  return random.NextFloat01();
}

float PelletFanAngle(int index, int pellets, float spread) {
  if (pellets < 1) pellets = 1;
  // Each pellet sits in the middle of its slice: 5 pellets over a spread of 10 get slices of 4 and
  // angles -8, -4, 0, 4 and 8; a single pellet gets 0.
  return (static_cast<float>(index) + 0.5f) * (2 * spread / static_cast<float>(pellets)) - spread;
}

float ShotInaccuracyAngle(std::int32_t seed, float inaccuracy) { return (2 * ShotRandom01(seed) - 1) * inaccuracy; }

std::vector<float> ShotAngles(int pellets, float spread, float inaccuracy, std::int32_t seed) {
  float shared = ShotInaccuracyAngle(seed, inaccuracy);
  std::vector<float> angles;
  for (int i = 0; i < pellets; ++i) angles.push_back(shared + PelletFanAngle(i, pellets, spread));
  return angles;
}

}  // namespace bb
