#include "engine/ui/LayoutRefresher.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace engine {

void LayoutRefresher::RefreshDynamicLayoutsRecursively(GameObject* root) {
  if (!root || !root->activeInHierarchy()) return;
  // Copy: a size change does not alter the hierarchy, but a careless listener might.
  std::vector<Transform*> children = root->transform().children();
  for (Transform* child : children) RefreshDynamicLayoutsRecursively(&child->gameObject());
  if (auto* group = root->GetComponent<LayoutGroup>(); group && group->enabled()) {
    group->SetLayoutHorizontal();
    group->SetLayoutVertical();
  }
  if (auto* fitter = root->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->SetLayoutImmediate();
}

}  // namespace engine
