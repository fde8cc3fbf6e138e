#pragma once
// The marker every pooled copy carries: the name of its pool, a one-shot action run when the copy is
// returned, and whether it is being handed out right now. A copy switches itself off when it wakes unless
// it is being handed out, so fresh copies rest inactive.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bb {

class PoolObject : public engine::Cloneable<PoolObject> {
 public:
  std::string TemplateName;
  std::function<void(PoolObject&)> OnDespawnedCallback;
  bool spawning = false;

  // Runs the setup action on the object, then switches it on.
  void OnSpawn(const std::function<void(engine::GameObject&)>& setup);
  // Switches the object off and runs OnDespawnedCallback once.
  void OnDespawn();
  void Awake() override;
};

// Returns its object to its pool whenever the object is switched off.
class DespawnOnDisable : public engine::Cloneable<DespawnOnDisable> {
 public:
  void OnDisable() override;
};

}  // namespace bb
