/*
 * Hands a pooled copy out and takes it back, with the spawning flag telling Awake whether the copy
 * is being switched on for use or merely waking and due to rest.
 */
#include "services/pools/PoolObject.h"

#include "services/pools/PoolManager.h"

namespace bb {

void PoolObject::OnSpawn(const std::function<void(engine::GameObject&)>& setup) {
  spawning = true;
  if (setup) setup(gameObject());
  gameObject().SetActive(true);
  spawning = false;
}

void PoolObject::OnDespawn() {
  gameObject().SetActive(false);
  if (OnDespawnedCallback) {
    // Moved out and cleared before the call, so that a callback set during the call is kept for
    // the next return.
    auto callback = std::move(OnDespawnedCallback);
    OnDespawnedCallback = nullptr;
    callback(*this);
  }
}

void PoolObject::Awake() {
  if (!spawning) gameObject().SetActive(false);
}

void DespawnOnDisable::OnDisable() {
  if (PoolManager* manager = PoolManager::Instance()) manager->Despawn(gameObject());
}

}  // namespace bb
