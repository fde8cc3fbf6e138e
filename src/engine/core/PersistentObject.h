#pragma once
// Keeps its object alive across scene loads. Objects marked destroy-on-reload (the debug menu, say) go into a
// process-wide reload registry, and a reload destroys them all with DestroyMarkedObjects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class PersistentObject : public Cloneable<PersistentObject> {
 public:
  bool DestroyOnReload = false;

  void Awake() override;
  // Marks this object for destruction on reload; marking twice keeps one entry.
  void SetDestroyOnReload();
  // Destroys every marked object that still lives, then empties the registry.
  static void DestroyMarkedObjects();
  static std::size_t MarkedCount();

 private:
  static std::vector<Ref<GameObject>>& Registry();
};

}  // namespace engine
