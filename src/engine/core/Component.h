#pragma once
// Component: the behaviour attached to a GameObject. The frame loop calls its hooks at fixed moments; the
// full order is written down in Application.h. In short:
// - Awake runs once, when the component is added to an object that is active in the hierarchy, or else when
//   the object first becomes active; OnEnable follows it, and runs again on every later enable.
// - Start runs once, before the component's first FixedUpdate or Update, at the next start point of the frame
//   loop, and only while the component is enabled and its object active.
// - FixedUpdate, Update and LateUpdate run only for started, enabled components of active objects.
// - OnDisable runs when the component is disabled, its object deactivated, or before it is destroyed.
// - Destroy takes effect at the end of the frame: OnDisable (if it was enabled) and OnDestroy (if it woke),
//   then the component's tasks are stopped and every Ref to it reads empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace engine {

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;

class Component {
 public:
  Component() = default;
  // Copies only the component's own state, for cloning: the copy belongs to no object yet.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnGUI() {}

  // A copy of this component for cloning a live object; derive from Cloneable<T> to get one.
  virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Starts a task that belongs to this component: it runs at once up to its first wait and dies with the
  // component.
  TaskHandle StartTask(Task<void> task);
  template <typename T>
  TaskHandle StartTask(Task<T> task) { return StartTask(Discard(std::move(task))); }
  void StopAllTasks();

  const LifeToken& lifeToken() const { return life_; }

  // For the scheduler: frees a finished or stopped task.
  void ReleaseTask(TaskRoot* root);

  template <typename T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class World;
  template <typename T>
  static Task<void> Discard(Task<T> task) { co_await std::move(task); }

  GameObject* gameObject_ = nullptr;
  LifeToken life_ = std::make_shared<const bool>(true);
  std::vector<std::shared_ptr<TaskRoot>> tasks_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool destroyed_ = false;     // Destroy was called (it takes effect at the end of the frame)
};

// Gives a component the copy that cloning a live object needs: `class Foo : public Cloneable<Foo>`.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
