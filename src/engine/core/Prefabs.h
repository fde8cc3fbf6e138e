#pragma once
// Prefabs: builder functions registered by resource name, so that every client (and a local preview without
// the network) builds the same object for the same name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class GameObject;

class Prefabs {
 public:
  using Builder = std::function<void(GameObject&)>;
  // Registers (or replaces) the builder of a name.
  static void Register(const std::string& name, Builder build);
  static bool Has(const std::string& name);
  // A new object named after the prefab, placed at the position before its builder adds the components;
  // nullptr (with a logged error) for a name nobody registered.
  static GameObject* Instantiate(const std::string& name, Vec3 position = {}, float rotation = 0);
  // The same, with `prepare` run on the new object before the builder, so what it adds (a network view)
  // is there when the builder's components wake.
  static GameObject* Instantiate(const std::string& name, Vec3 position, float rotation, const Builder& prepare);
  static std::vector<std::string> Names();
};

}  // namespace engine
