/*
 * Drives the wake, enable and disable hooks of components as objects gain components, switch on or
 * off, or are copied. Attach and SetActive both depend on activeInHierarchy, and two flags on each
 * component, awoken_ and enableCalled_, record which hooks have run, so overlapping calls do not
 * repeat them. Destruction is only marked here, through the World. Cloning assembles objects while
 * they are inactive and uses SetActive to wake the finished root.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

// An object counts as active only if it and all its ancestors have activeSelf_ set; the walk stops
// at the first one that does not.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  // On an inactive object the component is only stored; ActivateComponents wakes it later.
  if (activeInHierarchy() && !destroyed_) {
    World::Current().NoteStartPending();
    // Set before the call, so that an Awake which switches the object off and on again does not
    // wake this component twice.
    added.awoken_ = true;
    added.Awake();
    // Everything is tested again because Awake may have disabled or destroyed the component or
    // deactivated the object. If Awake caused a reactivation, OnEnable has already run and
    // enableCalled_ stops a second call.
    if (added.enabled_ && !added.destroyed_ && activeInHierarchy() && !added.enableCalled_) {
      added.enableCalled_ = true;
      added.OnEnable();
    }
  }
}

void GameObject::ActivateComponents() {
  if (!activeInHierarchy()) return;
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      World::Current().NoteStartPending();
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && activeInHierarchy()) {
      // A component that woke earlier but was switched off before it started has to be announced
      // to the World again.
      if (!c.started_) World::Current().NoteStartPending();
      c.enableCalled_ = true;
      c.OnEnable();
    }
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    if (child.activeSelf_) child.ActivateComponents();
  }
}

// Does not test activeInHierarchy, because SetActive has already cleared the flag by now.
// enableCalled_ pairs each OnDisable with an earlier OnEnable, and children with activeSelf_ off
// are skipped along with their subtrees.
void GameObject::DeactivateComponents() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    if (child.activeSelf_) child.DeactivateComponents();
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = value;
  // Under an inactive parent only the flag changes and no hook runs; the parent's own activation
  // reads the flag later.
  if (!parentActive || destroyed_) return;
  if (value) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
}

void GameObject::Destroy(GameObject& object) { World::Current().MarkForDestroy(object); }

void GameObject::Destroy(Component& component) { World::Current().MarkForDestroy(component); }

void GameObject::DontDestroyOnLoad(GameObject& object) {
  if (object.transform_.parent()) object.transform_.SetParent(nullptr);
  // Marks the whole subtree with an explicit stack, since each descendant carries its own
  // persistent flag and scene handle.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    current->persistent_ = true;
    current->sceneHandle_ = 0;
    for (Transform* child : current->transform_.children()) stack.push_back(&child->gameObject());
  }
}

GameObject* GameObject::Find(const std::string& name) {
  for (GameObject* object : World::Current().Objects()) {
    if (!object->destroyed_ && object->name == name && object->activeInHierarchy()) return object;
  }
  return nullptr;
}

namespace {

GameObject& CloneTree(const GameObject& original, Transform* parent, std::string name) {
  GameObject& copy = World::Current().CreateObject(std::move(name));
  copy.tag = original.tag;
  copy.layer = original.layer;
  // Build the copy inactive so that its components wake together, as a loaded prefab's do.
  copy.SetActive(false);
  copy.transform().SetParent(parent, false);
  copy.transform().localPosition = original.transform().localPosition;
  copy.transform().localRotation = original.transform().localRotation;
  copy.transform().localScale = original.transform().localScale;
  for (const auto& component : original.components()) {
    if (component->destroyed()) continue;
    std::unique_ptr<Component> cloned = component->CloneComponent();
    // A component that cannot be cloned is logged and left out, and the rest of the copy
    // continues.
    if (!cloned) {
      Log::Error("GameObject", "cannot clone a component of '{}': it is not Cloneable", original.name);
      continue;
    }
    copy.AttachClone(std::move(cloned));
  }
  for (const Transform* child : original.transform().children()) {
    CloneTree(child->gameObject(), &copy.transform(), child->gameObject().name);
  }
  return copy;
}

}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original) {
  // The copy becomes a root but keeps the original's local values: a child at local x 1 under a
  // parent at x 10 yields a copy at x 1.
  GameObject& copy = CloneTree(original, nullptr, original.name + "(Clone)");
  // Uses the original's own flag, not its state in the hierarchy, so copying an active child of an
  // inactive parent gives an active root.
  copy.SetActive(original.activeSelf());
  return copy;
}

}  // namespace engine
