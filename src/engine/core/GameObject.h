#pragma once
// GameObject: a named thing in a scene with a Transform and components. Objects are created in the active
// scene (or, with DontDestroyOnLoad, kept across scene loads) and owned by the World; code refers to them
// through Ref, and destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject {
 public:
  explicit GameObject(std::string objectName);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Creates an empty, active object in the active scene.
  static GameObject& Create(std::string name);
  // A copy of a live object with its components (each must be Cloneable) and its children, in the active
  // scene, named "<name>(Clone)".
  static GameObject& Instantiate(const GameObject& original);
  // Destroys the object (and its children) or the component at the end of the frame.
  static void Destroy(GameObject& object);
  static void Destroy(Component& component);
  // Keeps a root object across scene loads (a child is moved to the root first).
  static void DontDestroyOnLoad(GameObject& object);

  static GameObject* Find(const std::string& name);  // the first active object with that name
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool destroyed() const { return destroyed_; }
  bool persistent() const { return persistent_; }
  bool CompareTag(const std::string& other) const { return tag == other; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first component of type T (or derived from it) on this object, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->destroyed_) continue;
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (component->destroyed_) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* found = GetComponent<T>()) return found;
    for (const Transform* child : transform_.children()) {
      if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds a component made elsewhere (a clone); the same life as AddComponent.
  void AttachClone(std::unique_ptr<Component> component) { Attach(std::move(component)); }
  const LifeToken& lifeToken() const { return life_; }
  // The scene the object belongs to: its load number, 0 for objects kept across loads.
  int sceneHandle() const { return sceneHandle_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void ActivateComponents();    // Awake/OnEnable of components, recursively, as the object becomes active
  void DeactivateComponents();  // OnDisable of components, recursively, as the object becomes inactive
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* component : GetComponents<T>()) found.push_back(component);
    for (const Transform* child : transform_.children()) child->gameObject().CollectInChildren(found, includeInactive);
  }

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_ = std::make_shared<const bool>(true);
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  int sceneHandle_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine

#include "engine/core/World.h"

namespace engine {

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* object : World::Current().Objects()) {
    if (object->destroyed_ || (!includeInactive && !object->activeInHierarchy())) continue;
    for (const auto& component : object->components_) {
      if (component->destroyed_) continue;
      if (auto* found = dynamic_cast<T*>(component.get())) {
        if (includeInactive || component->enabled()) return found;
      }
    }
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> result;
  for (GameObject* object : World::Current().Objects()) {
    if (object->destroyed_ || (!includeInactive && !object->activeInHierarchy())) continue;
    for (const auto& component : object->components_) {
      if (component->destroyed_) continue;
      if (auto* found = dynamic_cast<T*>(component.get())) {
        if (includeInactive || component->enabled()) result.push_back(found);
      }
    }
  }
  return result;
}

}  // namespace engine
