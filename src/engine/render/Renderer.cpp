/*
 * Keeps a registry of enabled renderers through OnEnable and OnDisable, and builds a sorted copy
 * of it on request. Overrides of these two must call the base, or the object is not drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::vector<Renderer*>& All() {
  static std::vector<Renderer*> all;
  return all;
}

}  // namespace

void Renderer::OnEnable() { All().push_back(this); }

void Renderer::OnDisable() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Renderer*> Renderer::Sorted() {
  std::vector<Renderer*> sorted;
  sorted.reserve(All().size());
  for (Renderer* r : All())
    if (r->isActiveAndEnabled()) sorted.push_back(r);
  // Stable, so renderers equal in layer, order and z keep the order in which they were enabled.
  std::stable_sort(sorted.begin(), sorted.end(), [](Renderer* a, Renderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->transform().position().z > b->transform().position().z;
  });
  return sorted;
}

std::size_t Renderer::Count() { return All().size(); }

}  // namespace engine
