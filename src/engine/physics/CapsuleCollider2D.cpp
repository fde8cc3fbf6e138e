/*
 * Builds a capsule from two end circles and a joining box, or from one circle when there is no
 * room for a middle.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>

namespace engine {

void CapsuleCollider2D::CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) {
  const bool vertical = direction == Direction::Vertical;
  float width = std::max(size.x * scale.x, 0.01f), height = std::max(size.y * scale.y, 0.01f);
  float across = vertical ? width : height;  // the circles' diameter
  float along = vertical ? height : width;   // the full length
  float radius = across / 2;
  // An unscaled vertical 0.5 by 1 capsule has radius 0.25 and halfSpan 0.25, so its ends reach 0.5
  // from the centre.
  float halfSpan = (along - across) / 2;     // centre to each circle's centre
  const b2Vec2 centre(offset.x * scale.x, offset.y * scale.y);
  // Also taken when `along` is shorter than `across`, where halfSpan is negative and could not
  // size a box.
  if (halfSpan <= 0.005f) {
    b2CircleShape circle;
    circle.m_p = b2Mul(local, centre);
    circle.m_radius = std::max(along, across) / 2;
    AddFixture(body, circle);
    return;
  }
  const b2Vec2 axis = vertical ? b2Vec2(0, halfSpan) : b2Vec2(halfSpan, 0);
  for (float side : {-1.0f, 1.0f}) {
    b2CircleShape circle;
    circle.m_p = b2Mul(local, centre + side * axis);
    circle.m_radius = radius;
    AddFixture(body, circle);
  }
  b2PolygonShape box;
  box.SetAsBox(vertical ? radius : halfSpan, vertical ? halfSpan : radius, b2Mul(local, centre), local.q.GetAngle());
  AddFixture(body, box);
}

}  // namespace engine
