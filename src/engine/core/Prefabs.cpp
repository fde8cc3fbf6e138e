/*
 * Keeps builders in a map by name and runs them on freshly created objects. The map is a
 * function-local static, so it exists by the first Register call, even one made during static
 * initialisation.
 */
#include "engine/core/Prefabs.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
std::map<std::string, Prefabs::Builder>& Registry() {
  static std::map<std::string, Prefabs::Builder> registry;
  return registry;
}
}  // namespace

void Prefabs::Register(const std::string& name, Builder build) { Registry()[name] = std::move(build); }

bool Prefabs::Has(const std::string& name) { return Registry().count(name) != 0; }

GameObject* Prefabs::Instantiate(const std::string& name, Vec3 position, float rotation) {
  return Instantiate(name, position, rotation, nullptr);
}

GameObject* Prefabs::Instantiate(const std::string& name, Vec3 position, float rotation, const Builder& prepare) {
  // A map iterator stays valid while other names are added, so prepare may register prefabs.
  auto found = Registry().find(name);
  if (found == Registry().end()) {
    Log::Error("Prefabs", "no prefab named '{}'", name);
    return nullptr;
  }
  GameObject& object = GameObject::Create(name);
  // The object is already active, so components wake as they are added; the placement has to be
  // set before prepare and the builder run.
  object.transform().localPosition = position;
  object.transform().localRotation = rotation;
  if (prepare) prepare(object);
  found->second(object);
  return &object;
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> Prefabs::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Registry()) names.push_back(name);
  return names;
}

}  // namespace engine
