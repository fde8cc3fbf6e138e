#pragma once
// Lays out nested UI at once: the deepest nodes first, then their parents, in one call.
namespace engine {

class GameObject;

class LayoutRefresher {
 public:
  // Nothing for an absent or inactive node. Otherwise first every child in order, then the node's layout
  // group (horizontal, then vertical), then its size fitter.
  static void RefreshDynamicLayoutsRecursively(GameObject* root);
};

}  // namespace engine
