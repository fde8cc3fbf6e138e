#pragma once
// A digest of the live scene for comparing two runs: one line per destructible terrain piece (its mask's
// hash), one per object tagged "Player" (its position, exactly), and a last line with one hash over all of
// them. Two fast runs with the same seed and the same input must print the same digest.
#include <string>

namespace engine {
class World;
}

namespace bb {

std::string SceneDigest(const engine::World& world);

}  // namespace bb
