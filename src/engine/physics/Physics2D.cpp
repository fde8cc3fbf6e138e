/*
 * Front end for physics queries and global settings. Casts and overlaps are passed to the current
 * PhysicsWorld, while the layer matrix and gravity live in statics here, so they can be set with
 * no world and outlast one. The single-result queries run the full query and return its first
 * element, so their answer rests on the order the world gives.
 */
#include "engine/physics/Physics2D.h"

#include <array>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Bit b of entry a: layers a and b collide.
std::array<unsigned, 32>& Matrix() {
  static std::array<unsigned, 32> matrix = [] {
    std::array<unsigned, 32> all;
    all.fill(0xFFFFFFFFu);
    return all;
  }();
  return matrix;
}

Vec2& Gravity() {
  static Vec2 gravity{0, -9.81f};
  return gravity;
}
}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  return PhysicsWorld::Current().RaycastAll(origin, direction, distance, filter);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  auto hits = RaycastAll(origin, direction, distance, filter);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   QueryFilter filter) {
  return PhysicsWorld::Current().CircleCastAll(origin, radius, direction, distance, filter);
}

std::optional<RaycastHit2D> Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                  QueryFilter filter) {
  auto hits = CircleCastAll(origin, radius, direction, distance, filter);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, QueryFilter filter) {
  b2CircleShape circle;
  // A zero or negative radius becomes a tiny circle, so the query still has some extent.
  circle.m_radius = radius > 0 ? radius : 0.001f;
  b2Transform where;
  where.Set(b2Vec2(center.x, center.y), 0);
  return PhysicsWorld::Current().OverlapShape(circle, where, filter);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, QueryFilter filter) {
  auto found = OverlapCircleAll(center, radius, filter);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, QueryFilter filter) {
  b2PolygonShape box;
  // SetAsBox takes half extents: a size of (2, -4) gives 1 and 2, and a zero side becomes a
  // sliver.
  box.SetAsBox(std::max(std::fabs(size.x) / 2, 0.001f), std::max(std::fabs(size.y) / 2, 0.001f));
  b2Transform where;
  where.Set(b2Vec2(center.x, center.y), angle * 3.14159265358979f / 180.0f);
  return PhysicsWorld::Current().OverlapShape(box, where, filter);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, QueryFilter filter) {
  // A point is tested as a tiny circle, so a collider just beside it can also be found.
  return OverlapCircleAll(point, 0.001f, filter);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  auto& matrix = Matrix();
  // Layers wrap at 32, so 33 means layer 1 and the shifts stay in range.
  unsigned a = static_cast<unsigned>(layerA) & 31u, b = static_cast<unsigned>(layerB) & 31u;
  // Both rows change so the matrix stays symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit
  // 3 of row 5.
  if (ignore) {
    matrix[a] &= ~(1u << b);
    matrix[b] &= ~(1u << a);
  } else {
    matrix[a] |= 1u << b;
    matrix[b] |= 1u << a;
  }
  // Fixtures keep the filter they were created with, so existing ones need a refresh to follow the
  // matrix.
  if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().RefreshFilters();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  // The shift binds before the `&`: once 3 and 5 are ignored, row 3 shifted right by 5 ends in 0,
  // so this returns true.
  return (Matrix()[static_cast<unsigned>(layerA) & 31u] >> (static_cast<unsigned>(layerB) & 31u) & 1u) == 0;
}

unsigned Physics2D::GetLayerCollisionMask(int layer) { return Matrix()[static_cast<unsigned>(layer) & 31u]; }

void Physics2D::ResetLayerCollisions() {
  Matrix().fill(0xFFFFFFFFu);
  if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().RefreshFilters();
}

Vec2 Physics2D::gravity() { return Gravity(); }

void Physics2D::SetGravity(Vec2 gravity) {
  // Stored here as well as in the world, so gravity() can answer when no world exists.
  Gravity() = gravity;
  if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().world().SetGravity(b2Vec2(gravity.x, gravity.y));
}

}  // namespace engine
