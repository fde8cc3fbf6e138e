/*
 * A circle collider that adds its radius to the base signature, so a changed radius is rebuilt at
 * the next Sync.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;

 protected:
  std::vector<float> Signature() const override {
    auto signature = Collider2D::Signature();
    signature.insert(signature.end(), {radius});
    return signature;
  }
  void CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) override;
};

}  // namespace engine
