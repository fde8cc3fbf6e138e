/*
 * A box collider that adds its size to the base signature, so a changed size is rebuilt at the
 * next Sync.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};

 protected:
  std::vector<float> Signature() const override {
    auto signature = Collider2D::Signature();
    signature.insert(signature.end(), {size.x, size.y});
    return signature;
  }
  void CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) override;
};

}  // namespace engine
