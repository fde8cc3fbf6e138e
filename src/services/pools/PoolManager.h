#pragma once
// The pools of the scene, one per template keyed by the template's name, and an ad hoc store of plain
// copies tied to owner objects. One instance in the scene, reached through Instance().
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "services/pools/Pool.h"

namespace bb {

class AdHocPool;

class PoolManager : public engine::SingletonComponent<PoolManager> {
 public:
  using Setup = std::function<void(engine::GameObject&)>;

  engine::Ref<engine::GameObject> container;        // pools are built under it by default (this object when unset)
  std::map<std::string, std::shared_ptr<Pool>> pools;
  engine::Ref<engine::GameObject> customContainer;  // set with the scene: replaces container as the parent of new pool holders
  engine::Ref<AdHocPool> adHocPool;

  engine::GameObject* poolParent() const;

  // A pool of copies of `templateObject`, named after it, unless one of that name exists (then only topped up
  // to `size`). Its holder goes under `customContainerNode` when given, else under poolParent(); the node
  // is for this pool alone and does not change where later pools go.
  void CreatePoolIfNotExists(engine::GameObject* templateObject, int size, bool allowGrow,
                             engine::GameObject* customContainerNode);
  void CreatePoolFromObjectIfNotExists(engine::GameObject* source, const std::string& name, int size, bool allowGrow);
  void InitializeTemplatePools(const std::vector<std::shared_ptr<Pool>>& list);
  void RemoveTemplatePools(const std::vector<std::shared_ptr<Pool>>& list);
  void AddPool(const std::shared_ptr<Pool>& pool);

  bool PoolExists(const std::string& name) const { return pools.count(name) > 0; }
  bool PoolExists(const engine::GameObject& pooled) const { return GetPool(pooled) != nullptr; }
  Pool* GetPool(const std::string& name) const;
  Pool* GetPool(const engine::GameObject& pooled) const;

  // A copy from the named pool, or nullptr for an unknown name or an exhausted pool.
  engine::GameObject* Spawn(const std::string& poolName, const Setup& setup = nullptr);
  // A pooled copy when `original` belongs to a pool, else a plain new copy of it.
  engine::GameObject* Spawn(engine::GameObject& original, const Setup& setup = nullptr);
  // Returns the object to its pool; an object of no pool is destroyed.
  void Despawn(engine::GameObject& object);
  void Clear(const std::vector<engine::GameObject*>& objects);
  void DespawnAll();

  engine::GameObject& InstantiateAdHoc(const engine::GameObject& templateObject, engine::GameObject& owner);
  void ReleaseStaleAdHocObjects();
  AdHocPool& EnsureAdHocPool();

  void Awake() override;
};

}  // namespace bb
