#pragma once
// Where the pellets of one shot go, the same on every client: each pellet's angle is its place in an even
// fan over +-spread plus the shot's one inaccuracy, drawn from the shot's seed (the owner picks the seed
// and sends it with the shot). Angles are degrees, added to the weapon's aim.
#include <cstdint>
#include <vector>

namespace bb {

// The shot's value in [0, 1) for a seed: the first draw of engine::DeterministicRandom seeded with the seed
// run through a 64-bit mix (so neighbouring seeds give unrelated values), 24 bits mapped to a float exactly.
float ShotRandom01(std::int32_t seed);

// Pellet `index` of `pellets` (1 and up): (index + 0.5) * (2 * spread / pellets) - spread.
float PelletFanAngle(int index, int pellets, float spread);

// (2r - 1) * inaccuracy with r = ShotRandom01(seed): one turn for the whole shot.
float ShotInaccuracyAngle(std::int32_t seed, float inaccuracy);

// Every pellet's angle offset for a shot, pellet 0 first.
std::vector<float> ShotAngles(int pellets, float spread, float inaccuracy, std::int32_t seed);

}  // namespace bb
