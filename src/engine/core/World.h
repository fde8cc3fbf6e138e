#pragma once
// The World owns every live GameObject, in creation order, and carries out the deferred parts of their life:
// pending destruction and scene replacement at the end of the frame, and the start points of the frame loop.
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Component;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The live objects in creation order (objects created during iteration are appended).
  const std::vector<GameObject*>& Objects() const { return order_; }
  std::size_t ObjectCount() const { return order_.size(); }

  GameObject& CreateObject(std::string name);
  void MarkForDestroy(GameObject& object);
  void MarkForDestroy(Component& component);

  // Calls Start on every enabled component of an active object that has not started yet.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunOnGUI();
  // Destroys an object and its children now, with their hooks (not from inside the frame loop's updates).
  void DestroyImmediate(GameObject& object);
  // Destroys what was marked this frame; returns whether anything was destroyed.
  bool FlushDestroyed();
  // Destroys every object of the scenes (not the ones kept across loads), immediately, with their hooks.
  void DestroySceneObjects();

  // Tells the next start point that some component may be waiting for its Start.
  void NoteStartPending() { startsPending_ = true; }

  int activeSceneHandle = 1;

  static World& Current();
  static bool HasCurrent();
  static void SetCurrent(World* world);

 private:
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  template <typename Hook>
  void ForEachRunning(Hook hook);

  std::vector<GameObject*> order_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  bool startsPending_ = false;
};

}  // namespace engine
