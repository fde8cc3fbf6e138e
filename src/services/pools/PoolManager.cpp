/*
 * Keeps the scene's pools in a map by name and sends hand-outs and returns to the pool an object
 * belongs to, falling back to plain copies and destruction. A new pool does not go into the map
 * directly: a holder object is built switched off, given a PoolPreAllocate with the pool in its
 * list and switched on, and that component's Awake comes back through InitializeTemplatePools to
 * AddPool. Destroying the holder takes the pool out again. Ad hoc copies stay outside the map, in
 * a list of copy and owner pairs swept by ReleaseStaleAdHocObjects.
 */
#include "services/pools/PoolManager.h"

#include "engine/log/Log.h"
#include "services/pools/PoolObject.h"
#include "services/pools/PoolPreAllocate.h"

namespace bb {

using engine::GameObject;

void PoolManager::Awake() {
  if (!container) container = gameObject();
}

GameObject* PoolManager::poolParent() const {
  if (GameObject* custom = customContainer.get()) return custom;
  return container.get();
}

void PoolManager::CreatePoolIfNotExists(GameObject* templateObject, int size, bool allowGrow,
                                        GameObject* customContainerNode) {
  if (!templateObject) return;
  std::string name = templateObject->name;
  if (Pool* existing = GetPool(name)) {
    // allowGrow and customContainerNode have no effect on a pool that already exists.
    existing->EnsureSize(size);
    return;
  }
  // The node given is this pool's parent only. Kept in the manager, the floating texts' UI container would
  // go on parenting every later pool holder and ad hoc copy, world effects included.
  GameObject* parent = customContainerNode ? customContainerNode : poolParent();
  if (!parent) return;
  GameObject& holder = GameObject::Create(name);
  // Off until the list is filled: PoolPreAllocate::Awake reads pools once, so waking before the
  // assignment below would register nothing.
  holder.SetActive(false);
  holder.transform().SetParent(&parent->transform(), false);
  auto& preAllocate = holder.AddComponent<PoolPreAllocate>();
  preAllocate.pools = {Pool::CreateDynamic(holder, *templateObject, size, allowGrow)};
  holder.SetActive(true);
}

// Takes over source: it becomes the template under the new holder, or is destroyed when the name
// is already pooled or there is no parent to build under.
void PoolManager::CreatePoolFromObjectIfNotExists(GameObject* source, const std::string& name, int size,
                                                  bool allowGrow) {
  if (!source) return;
  if (Pool* existing = GetPool(name)) {
    existing->EnsureSize(size);
    GameObject::Destroy(*source);
    return;
  }
  GameObject* parent = poolParent();
  if (!parent) {
    GameObject::Destroy(*source);
    return;
  }
  GameObject& holder = GameObject::Create(name);
  holder.SetActive(false);
  holder.transform().SetParent(&parent->transform(), false);
  auto& preAllocate = holder.AddComponent<PoolPreAllocate>();
  source->transform().SetParent(&holder.transform(), true);
  if (!source->GetComponent<PoolObject>()) source->AddComponent<PoolObject>().TemplateName = source->name;
  source->SetActive(true);
  preAllocate.pools = {Pool::CreateDynamic(holder, *source, size, allowGrow)};
  holder.SetActive(true);
}

void PoolManager::InitializeTemplatePools(const std::vector<std::shared_ptr<Pool>>& list) {
  for (const auto& pool : list)
    if (pool) AddPool(pool);
}

void PoolManager::RemoveTemplatePools(const std::vector<std::shared_ptr<Pool>>& list) {
  for (const auto& pool : list) {
    if (!pool) continue;
    auto found = pools.find(pool->Id);
    // The pointers are compared as well as the names. If two lists each hold a pool "Coin", only
    // the first is registered, and removing the second list must leave the first one's pool in
    // place.
    if (found != pools.end() && found->second == pool) pools.erase(found);
  }
}

void PoolManager::AddPool(const std::shared_ptr<Pool>& pool) {
  // Checked before initialising, so that a duplicate does not build copies nobody will hand out.
  if (pools.count(pool->ResolveId())) return;
  pool->Init(container.get());
  // A pool that Init left uninitialised stays out of the map, so GetPool does not find it.
  if (!pool->IsInitialized()) return;
  pools.emplace(pool->Id, pool);
}

// The map keeps ownership; the pointer must not be kept beyond the pool's removal.
Pool* PoolManager::GetPool(const std::string& name) const {
  auto found = pools.find(name);
  return found == pools.end() ? nullptr : found->second.get();
}

Pool* PoolManager::GetPool(const GameObject& pooled) const {
  auto* marker = pooled.GetComponent<PoolObject>();
  return marker ? GetPool(marker->TemplateName) : nullptr;
}

GameObject* PoolManager::Spawn(const std::string& poolName, const Setup& setup) {
  Pool* pool = GetPool(poolName);
  return pool ? pool->Spawn(setup) : nullptr;
}

GameObject* PoolManager::Spawn(GameObject& original, const Setup& setup) {
  // An exhausted pool's nullptr is passed on as it is; the plain copy below is only for objects
  // without a registered pool.
  if (Pool* pool = GetPool(original)) return pool->Spawn(setup);
  GameObject& copy = GameObject::Instantiate(original);
  if (setup) setup(copy);
  return &copy;
}

void PoolManager::Despawn(GameObject& object) {
  if (Pool* pool = GetPool(object)) {
    pool->Despawn(object);
    return;
  }
  if (!object.destroyed()) GameObject::Destroy(object);
}

void PoolManager::Clear(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects)
    if (object) Despawn(*object);
}

void PoolManager::DespawnAll() {
  for (auto& [name, pool] : pools) pool->DespawnAll();
}

AdHocPool& PoolManager::EnsureAdHocPool() {
  if (AdHocPool* existing = adHocPool.get()) return *existing;
  GameObject& holder = GameObject::Create("AdHoc");
  if (GameObject* parent = poolParent()) holder.transform().SetParent(&parent->transform(), false);
  auto& store = holder.AddComponent<AdHocPool>();
  adHocPool = store;
  return store;
}

GameObject& PoolManager::InstantiateAdHoc(const GameObject& templateObject, GameObject& owner) {
  AdHocPool& store = EnsureAdHocPool();
  GameObject& copy = GameObject::Instantiate(templateObject);
  copy.transform().SetParent(&store.transform(), true);
  copy.name = templateObject.name;
  store.instanceOwners.emplace_back(engine::Ref<GameObject>(copy), engine::Ref<GameObject>(owner));
  return copy;
}

void PoolManager::ReleaseStaleAdHocObjects() {
  AdHocPool* store = adHocPool.get();
  if (!store) return;
  auto& records = store->instanceOwners;
  for (auto it = records.begin(); it != records.end();) {
    if (!it->second) {
      // The copy may have been destroyed by other means already; then only its record goes. A
      // record stays for as long as its owner lives.
      if (GameObject* copy = it->first.get(); copy && !copy->destroyed()) GameObject::Destroy(*copy);
      it = records.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bb
