/*
 * Ties the registration of a list of pools to the life of its component, doing nothing when there
 * is no PoolManager.
 */
#include "services/pools/PoolPreAllocate.h"

#include "services/pools/PoolManager.h"

namespace bb {

void PoolPreAllocate::Awake() {
  if (PoolManager* manager = PoolManager::Instance()) manager->InitializeTemplatePools(pools);
}

void PoolPreAllocate::OnDestroy() {
  if (PoolManager* manager = PoolManager::Instance()) manager->RemoveTemplatePools(pools);
}

}  // namespace bb
