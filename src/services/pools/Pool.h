#pragma once
// One pool of ready-made, inactive copies of a template. A returned copy waits in a transit queue until a
// later frame before it can be handed out again, so nothing still acting on it in the frame of its return
// sees it reused. Copies are free (inactive, on the stack; the last returned is handed out first), handed
// out (active, counted in spawnCount) or in transit.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace bb {

class PoolObject;

class Pool {
 public:
  std::string Id;
  engine::Ref<PoolObject> templateObject;  // an authored template carrying the marker
  engine::Ref<engine::GameObject> poolContainer;
  int preAllocateNumber = 0;
  int stackInitialSize = 10;
  int allocateNumberWhenRequestOnEmptyPool = 1;
  bool hardLimit = false;
  int limit = 10;
  int spawnCount = 0;
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> dynamicTemplate;  // a template without a marker (pools made at run time)

  static std::shared_ptr<Pool> CreateDynamic(engine::GameObject& parent, engine::GameObject& templateObject,
                                             int size, bool allowGrow);

  // The pool's id before it is initialised: the dynamic template's name, else the marked template's.
  std::string ResolveId() const;
  // Builds the pool's node under poolContainer (else `parent`) and allocates preAllocateNumber copies.
  void Init(engine::GameObject* parent);
  bool IsInitialized() const { return initialized_; }
  void Allocate(int count);
  void EnsureSize(int size);
  // A free copy, switched on after `setup` ran on it; nullptr at the hard limit or with nothing free.
  engine::GameObject* Spawn(const std::function<void(engine::GameObject&)>& setup = nullptr);
  void Despawn(engine::GameObject& object);
  void DespawnAll();
  // Moves returned copies from earlier frames onto the free stack.
  void ClearTransitPool();

  int FreeCount() const { return static_cast<int>(free_.size()); }
  int TransitCount() const { return transitCount_; }
  int allocatedCount() const { return spawnCount + FreeCount() + TransitCount(); }
  std::string allocatedCountString() const;
  bool IsFree(const engine::GameObject& object) const;
  bool IsInTransit(const engine::GameObject& object) const;

 private:
  struct Transit {
    engine::Ref<engine::GameObject> object;
    long frame = 0;
  };
  engine::GameObject* TemplateGameObject() const;
  void Enqueue(engine::GameObject& object, long frame);
  void Reserve(int capacity);

  std::vector<engine::Ref<engine::GameObject>> free_;
  // A ring buffer, so that returns allocate nothing once the pool is warm.
  std::vector<Transit> transit_;
  std::size_t transitHead_ = 0;
  int transitCount_ = 0;
  bool initialized_ = false;
  bool allocating_ = false;
};

}  // namespace bb
