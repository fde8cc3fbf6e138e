/*
 * Each draw advances a 64-bit state by shifts and xors and returns the upper half of its product
 * with a constant. Random's static functions share one generator with a fixed initial seed, so
 * unseeded runs repeat the same sequence.
 */
#include "engine/core/Random.h"

namespace engine {

std::uint32_t DeterministicRandom::NextUInt() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

int DeterministicRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The 64-bit subtraction keeps the widest int range from overflowing. Range(3, 7) has span 4, so
  // a draw of 10 gives 3 + 2 = 5.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float DeterministicRandom::Range(float minInclusive, float maxInclusive) {
  // The top 24 bits reach 16777215 at most, which maps to 1 and makes the upper bound reachable.
  float unit = static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * unit;
}

namespace {
DeterministicRandom& Engine() {
  static DeterministicRandom generator(0x5EEDull);
  return generator;
}
}  // namespace

// The extra high bit keeps the state nonzero, so seed 0 is not replaced by the default.
void Random::Seed(std::uint32_t seed) { Engine().Seed(0x100000000ull | seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Engine().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Engine().Range(minInclusive, maxInclusive); }
float Random::value() { return Engine().Range(0.0f, 1.0f); }

}  // namespace engine
