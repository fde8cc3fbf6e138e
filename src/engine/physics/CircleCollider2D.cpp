/*
 * Builds one circle, scaled by the larger axis because it cannot stretch: radius 0.5 at scale (2,
 * 3) becomes 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine {

void CircleCollider2D::CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) {
  b2CircleShape circle;
  circle.m_p = b2Mul(local, b2Vec2(offset.x * scale.x, offset.y * scale.y));
  circle.m_radius = std::max(radius * std::max(scale.x, scale.y), 0.005f);
  AddFixture(body, circle);
}

}  // namespace engine
