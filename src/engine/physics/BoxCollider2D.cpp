#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

namespace engine {

namespace {
// Box2D's shapes need some extent; a zero-sized box still gets a sliver.
constexpr float MinimumHalfExtent = 0.005f;
}

void BoxCollider2D::CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) {
  b2PolygonShape box;
  b2Vec2 center = b2Mul(local, b2Vec2(offset.x * scale.x, offset.y * scale.y));
  box.SetAsBox(std::max(size.x * scale.x / 2, MinimumHalfExtent), std::max(size.y * scale.y / 2, MinimumHalfExtent),
               center, local.q.GetAngle());
  AddFixture(body, box);
}

}  // namespace engine
