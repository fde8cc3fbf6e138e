#pragma once
// The engine's one random generator, seedable for tests. Range(int, int) excludes its upper bound;
// Range(float, float) includes both. Values that several clients must draw alike use a generator of their
// own with an explicit mapping to floats (see DeterministicRandom), never this one.
#include <cstdint>

namespace engine {

// A small generator (xorshift-multiply, 64-bit state) whose numbers are the same on every machine.
class DeterministicRandom {
 public:
  explicit DeterministicRandom(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }
  std::uint32_t NextUInt();
  // [0, 1) with 24 bits of precision: the same float everywhere.
  float NextFloat01() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);

 private:
  std::uint64_t state_;
};

class Random {
 public:
  static void Seed(std::uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
};

}  // namespace engine
