#pragma once
// Singleton<T>: the one instance of a plain class, made with its default constructor on first access and
// kept for the whole process, across scene loads and reloads. Frame thread only (no locking).
//
// SingletonComponent<T>: a scene component reached through T::Instance(). When none is remembered, or the
// remembered one has been destroyed, Instance() looks through the loaded scenes for the first active object
// with an enabled T and remembers it; nullptr when there is none.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

template <typename T>
class SingletonComponent : public Component {
 public:
  static T* Instance() {
    if (T* known = remembered().get(); known && !known->destroyed()) return known;
    T* found = World::HasCurrent() ? GameObject::FindObjectOfType<T>() : nullptr;
    remembered() = found ? Ref<T>(found) : Ref<T>();
    return found;
  }

 private:
  static Ref<T>& remembered() {
    static Ref<T> ref;
    return ref;
  }
};

}  // namespace engine
