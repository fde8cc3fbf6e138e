/*
 * Runs the life of game objects from creation to deletion. CreateObject appends to the owning
 * list, RunStarts gives waiting components their Start, and the other Run methods then call hooks
 * on started components. Marking only sets flags and queues pointers, so marked items are skipped
 * at once but their memory stays valid until FlushDestroyed. DestroyImmediate does the same work
 * without the queue.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
World* current = nullptr;
}

World::World() = default;

World::~World() {
  // Tear down without hooks running against a half-destroyed world: release tasks first, then objects.
  for (GameObject* object : order_) {
    for (auto& component : object->components_) component->tasks_.clear();
  }
  for (GameObject* object : order_) delete object;
  order_.clear();
  // Another World that has since become current is left in place.
  if (current == this) current = nullptr;
}

World& World::Current() {
  assert(current && "no World: create an engine::Application first");
  return *current;
}

bool World::HasCurrent() { return current != nullptr; }

void World::SetCurrent(World* world) { current = world; }

GameObject& World::CreateObject(std::string name) {
  // The World is the owner and deletes the object itself; callers only hold a reference.
  auto* object = new GameObject(std::move(name));
  object->sceneHandle_ = activeSceneHandle;
  order_.push_back(object);
  return *object;
}

void World::MarkForDestroy(GameObject& object) {
  // A child marked earlier is already queued, so marking its parent later does not queue it twice,
  // which would delete it twice.
  if (object.destroyed_) return;
  object.destroyed_ = true;
  for (auto& component : object.components_) component->destroyed_ = true;
  pendingObjects_.push_back(&object);
  for (Transform* child : object.transform().children()) MarkForDestroy(child->gameObject());
}

void World::MarkForDestroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  pendingComponents_.push_back(&component);
}

template <typename Hook>
void World::ForEachRunning(Hook hook) {
  // Index loops: hooks create objects and add components. New objects are not started yet, so skipped.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    GameObject* object = order_[i];
    if (object->destroyed_ || !object->activeInHierarchy()) continue;
    for (std::size_t j = 0; j < object->components_.size(); ++j) {
      Component& c = *object->components_[j];
      if (c.started_ && c.enabled_ && !c.destroyed_) {
        hook(c);
        // The hook may have deactivated its own object, in which case the remaining components
        // must not run.
        if (!object->activeInHierarchy()) break;
      }
    }
  }
}

void World::RunStarts() {
  if (!startsPending_) return;
  // Cleared before the loop, so a NoteStartPending made by a Start hook survives for the next
  // call.
  startsPending_ = false;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    GameObject* object = order_[i];
    if (object->destroyed_ || !object->activeInHierarchy()) continue;
    for (std::size_t j = 0; j < object->components_.size(); ++j) {
      Component& c = *object->components_[j];
      if (!c.started_ && c.awoken_ && c.enabled_ && !c.destroyed_) {
        // Set before Start, so a nested pass cannot start the component a second time.
        c.started_ = true;
        c.Start();
        if (!object->activeInHierarchy()) break;
      }
    }
  }
}

void World::RunFixedUpdates() { ForEachRunning([](Component& c) { c.FixedUpdate(); }); }
void World::RunUpdates() { ForEachRunning([](Component& c) { c.Update(); }); }
void World::RunLateUpdates() { ForEachRunning([](Component& c) { c.LateUpdate(); }); }
void World::RunOnGUI() { ForEachRunning([](Component& c) { c.OnGUI(); }); }

void World::DestroyComponentNow(Component& component) {
  if (component.enableCalled_) {
    // Cleared before the hook, so OnDisable is not repeated if this is reached again. OnDisable
    // comes before OnDestroy, and a component that never awoke gets no OnDestroy.
    component.enableCalled_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  component.tasks_.clear();
}

void World::DestroyNow(GameObject& object) {
  // Children first lose their parent link; each object in the subtree was marked and is destroyed in turn.
  for (auto& component : object.components_) DestroyComponentNow(*component);
  if (object.transform().parent()) {
    auto& siblings = object.transform().parent()->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
    object.transform().parent_ = nullptr;
  }
  // A child destroyed after its parent therefore sees no parent in its own hooks, and never
  // follows a pointer to a deleted transform.
  for (Transform* child : object.transform().children()) child->parent_ = nullptr;
  object.transform().children_.clear();
}

bool World::FlushDestroyed() {
  bool any = false;
  // Hooks may mark more items, so rounds go on until both queues stay empty.
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    any = true;
    std::vector<Component*> components;
    // Swapping lets hooks append to the member list without disturbing the loop over this round's
    // items.
    components.swap(pendingComponents_);
    for (Component* component : components) {
      GameObject& owner = *component->gameObject_;
      if (owner.destroyed_) continue;  // goes with its object below
      DestroyComponentNow(*component);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; }),
                 list.end());
    }
    std::vector<GameObject*> objects;
    objects.swap(pendingObjects_);
    // Hooks run for the whole batch before anything in it is deleted, so they can still reach each
    // other's objects.
    for (GameObject* object : objects) DestroyNow(*object);
    for (GameObject* object : objects) {
      order_.erase(std::remove(order_.begin(), order_.end(), object), order_.end());
      delete object;
    }
  }
  return any;
}

void World::DestroyImmediate(GameObject& object) {
  std::vector<GameObject*> subtree{&object};
  // The list grows while it is walked, until it holds the object and all its descendants, parents
  // before children.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
  }
  for (GameObject* member : subtree) {
    member->destroyed_ = true;
    for (auto& component : member->components_) {
      component->destroyed_ = true;
      // Items queued earlier must leave the queues, or FlushDestroyed would later use deleted
      // pointers.
      std::erase(pendingComponents_, component.get());
    }
    std::erase(pendingObjects_, member);
  }
  for (GameObject* member : subtree) DestroyNow(*member);
  for (GameObject* member : subtree) {
    std::erase(order_, member);
    delete member;
  }
}

void World::DestroySceneObjects() {
  for (GameObject* object : order_) {
    // Only roots are tested; descendants follow their root through MarkForDestroy, whatever their
    // own flag says.
    if (!object->persistent_ && !object->transform().parent()) MarkForDestroy(*object);
  }
  FlushDestroyed();
}

}  // namespace engine
