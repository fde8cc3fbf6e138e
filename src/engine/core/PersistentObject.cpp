/*
 * Awake makes the object persistent and, if DestroyOnReload is already set, enters it in a static
 * registry of weak references. Setting the field after Awake registers nothing by itself;
 * SetDestroyOnReload does.
 */
#include "engine/core/PersistentObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

std::vector<Ref<GameObject>>& PersistentObject::Registry() {
  static std::vector<Ref<GameObject>> registry;
  return registry;
}

void PersistentObject::Awake() {
  GameObject::DontDestroyOnLoad(gameObject());
  if (DestroyOnReload) SetDestroyOnReload();
}

void PersistentObject::SetDestroyOnReload() {
  DestroyOnReload = true;
  auto& registry = Registry();
  // Dropping dead references on each marking keeps the registry from growing over repeated
  // reloads.
  std::erase_if(registry, [](const Ref<GameObject>& ref) { return !ref; });
  GameObject* self = &gameObject();
  if (std::none_of(registry.begin(), registry.end(), [self](const Ref<GameObject>& r) { return r.get() == self; })) {
    registry.emplace_back(self);
  }
}

void PersistentObject::DestroyMarkedObjects() {
  // The list is taken out first, so the loop does not depend on the registry staying unchanged.
  auto marked = std::move(Registry());
  Registry().clear();
  for (const Ref<GameObject>& ref : marked) {
    if (GameObject* object = ref.get()) GameObject::Destroy(*object);
  }
}

std::size_t PersistentObject::MarkedCount() {
  auto& registry = Registry();
  return static_cast<std::size_t>(std::count_if(registry.begin(), registry.end(), [](const auto& r) { return bool(r); }));
}

}  // namespace engine
