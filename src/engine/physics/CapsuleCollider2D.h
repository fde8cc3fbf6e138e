#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// Two circles joined by a box (Box2D has no capsule). Vertical: `size.x` is the width (the circles'
// diameter) and `size.y` the full height; horizontal the other way round.
class CapsuleCollider2D : public Cloneable<CapsuleCollider2D, Collider2D> {
 public:
  enum class Direction { Vertical, Horizontal };
  Vec2 size{0.5f, 1};
  Direction direction = Direction::Vertical;

 protected:
  std::vector<float> Signature() const override {
    auto signature = Collider2D::Signature();
    signature.insert(signature.end(), {size.x, size.y, static_cast<float>(direction)});
    return signature;
  }
  void CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) override;
};

}  // namespace engine
