#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// Any simple polygon, in the object's local space, counter-clockwise or clockwise. Convex polygons of up to
// eight points become one shape; others are cut into triangles.
class PolygonCollider2D : public Cloneable<PolygonCollider2D, Collider2D> {
 public:
  std::vector<Vec2> points;

 protected:
  std::vector<float> Signature() const override {
    auto signature = Collider2D::Signature();
    for (const Vec2& p : points) signature.insert(signature.end(), {p.x, p.y});
    return signature;
  }
  void CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) override;
};

}  // namespace engine
