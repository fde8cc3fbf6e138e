/*
 * Places objects in a tree of transforms, where world values are worked out on each call by
 * walking up the parents and nothing is cached. Writing a local field therefore moves the whole
 * subtree at once. The world setters convert back into the parent's space and store local values.
 * Parent and child links are kept in step on both sides, and re-parenting also fires the owner's
 * activation changes.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Turns counter-clockwise: {1, 0} by 90 degrees gives {0, 1}.
Vec2 Rotate(Vec2 v, float degrees) {
  float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  Vec2 world = parent_->TransformPoint(localPosition.xy());
  // Depth is only added up the chain; parent scale and rotation do not touch z.
  return {world.x, world.y, parent_->position().z + localPosition.z};
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 local = parent_->InverseTransformPoint(world.xy());
  localPosition = {local.x, local.y, world.z - parent_->position().z};
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

void Transform::SetRotation(float worldDegrees) {
  localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// Order matters: scale, then rotate, then shift, then the same in each parent. With scale 2,
// rotation 90 and position {5, 0}, the point {1, 0} becomes {2, 0}, {0, 2} and then {5, 2}.
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
  Vec2 inParent = Rotate(scaled, localRotation) + localPosition.xy();
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  // Undoes TransformPoint in reverse, starting from the root: {5, 2} goes back through {0, 2} and
  // {2, 0} to {1, 0}.
  Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec2 unrotated = Rotate(inParent - localPosition.xy(), -localRotation);
  // An axis scaled to nearly 0 has no inverse, so its coordinate becomes 0 instead of infinity.
  auto divide = [](float v, float s) { return std::fabs(s) > 1e-9f ? v / s : 0.0f; };
  return {divide(unrotated.x, localScale.x), divide(unrotated.y, localScale.y)};
}

Vec2 Transform::right() const { return Rotate({1, 0}, rotation()); }
Vec2 Transform::up() const { return Rotate({0, 1}, rotation()); }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // World values must be read while the old parent is still linked, since they are computed
  // through it.
  Vec3 worldPosition = position();
  float worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  bool wasActive = owner_->activeInHierarchy();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Under a parent scale near 0 the world scale is kept as the local one. Otherwise a world
    // scale of 6 under a parent of 2 gives 3.
    auto divide = [](float v, float s) { return std::fabs(s) > 1e-9f ? v / s : v; };
    localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                  divide(worldScale.z, parentScale.z)};
  }
  if (parent_) owner_->persistent_ = parent_->owner_->persistent_;
  bool isActive = owner_->activeInHierarchy();
  // Hooks run last, when links and local values are already final, and only if the move changed
  // the active state.
  if (wasActive && !isActive) owner_->DeactivateComponents();
  if (!wasActive && isActive) owner_->ActivateComponents();
}

Transform* Transform::Find(const char* name) const {
  std::deque<const Transform*> queue(children_.begin(), children_.end());
  while (!queue.empty()) {
    const Transform* t = queue.front();
    queue.pop_front();
    if (t->owner_->name == name) return const_cast<Transform*>(t);
    queue.insert(queue.end(), t->children_.begin(), t->children_.end());
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removing and re-adding keeps the relative order of the other siblings.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.insert(siblings.begin(), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
