#pragma once
// Position, rotation about z (degrees) and scale of a GameObject, relative to its parent.
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition;
  float localRotation = 0;  // degrees, counter-clockwise about z
  Vec3 localScale{1, 1, 1};

  // World space.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  // Right (x) and up (y) directions in world space.
  Vec2 right() const;
  Vec2 up() const;

  Transform* parent() const { return parent_; }
  // Re-parents; keepWorld keeps the world position, rotation and scale (false keeps the local values).
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  // The first descendant (breadth first) whose object has that name, or nullptr.
  Transform* Find(const char* name) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& ancestor) const;

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
