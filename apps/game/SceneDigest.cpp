#include "SceneDigest.h"

#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/terrain/DestructibleTerrain.h"

namespace bb {
namespace {

// FNV-1a over 64-bit words: the same value on every machine.
struct Fnv {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void Add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xff;
      value *= 0x100000001b3ull;
    }
  }
  void Add(const std::string& text) {
    for (unsigned char c : text) Add(std::uint64_t{c});
  }
};

}  // namespace

std::string SceneDigest(const engine::World& world) {
  std::string out;
  Fnv all;
  // Objects in creation order, which is the same in every run of the same scene.
  for (const engine::GameObject* object : world.Objects()) {
    if (object->destroyed()) continue;
    for (const auto* terrain : object->GetComponents<engine::DestructibleTerrain>()) {
      const std::uint64_t hash = terrain->MaskHash();
      out += fmt::format("digest terrain {} {:016x}\n", object->name, hash);
      all.Add(object->name);
      all.Add(hash);
    }
    if (object->CompareTag("Player")) {
      const engine::Vec3 p = object->transform().position();
      out += fmt::format("digest player {} {:.6f} {:.6f}\n", object->name, p.x, p.y);
      all.Add(object->name);
      all.Add(std::bit_cast<std::uint32_t>(p.x));
      all.Add(std::bit_cast<std::uint32_t>(p.y));
    }
  }
  out += fmt::format("digest all {:016x}\n", all.value);
  return out;
}

}  // namespace bb
