#pragma once
// Registers its list of pools with the PoolManager when it wakes and removes them again when it is
// destroyed (their copies go with its object).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "services/pools/Pool.h"

namespace bb {

class PoolPreAllocate : public engine::Component {
 public:
  std::vector<std::shared_ptr<Pool>> pools;
  void Awake() override;
  void OnDestroy() override;
};

// Plain copies made for an owner and destroyed once the owner is gone.
class AdHocPool : public engine::Component {
 public:
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> instanceOwners;
};

}  // namespace bb
