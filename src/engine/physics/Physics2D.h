#pragma once
// Physics queries and settings on the running physics world (PhysicsWorld::Current()). World units are
// metres, y up; angles are degrees. Layers are the objects' `layer` (0..31); a layer mask has bit n for
// layer n. Queries see triggers unless told otherwise, and report each collider once (its nearest hit).
#include <optional>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, nullptr for colliders without one
  Vec2 point;                        // where the ray (or the swept circle) touches the collider
  Vec2 normal;                       // the collider's surface normal there
  float distance = 0;                // along the ray or sweep from its origin
  float fraction = 0;                // distance / the query's length
  // For a sweep: where the circle's centre is at the moment of the hit.
  Vec2 centroid;
};

struct QueryFilter {
  unsigned layerMask = 0xFFFFFFFFu;
  bool includeTriggers = true;
};

class Physics2D {
 public:
  static constexpr unsigned AllLayers = 0xFFFFFFFFu;

  // Every collider the segment from `origin` along `direction` (normalised here) for `distance` crosses,
  // nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  // Every collider a circle of `radius` touches while moving from `origin` along `direction` for `distance`,
  // in the order it reaches them; colliders it overlaps at the start come first with distance 0.
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                 QueryFilter filter = {});
  static std::optional<RaycastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                QueryFilter filter = {});
  // Colliders overlapping a circle, or a box of `size` rotated by `angle` degrees, in creation order.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, QueryFilter filter = {});
  static Collider2D* OverlapCircle(Vec2 center, float radius, QueryFilter filter = {});
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, QueryFilter filter = {});
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, QueryFilter filter = {});

  // Layer collision matrix: by default every layer meets every layer. Applies to existing colliders too.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers a collider on `layer` collides with.
  static unsigned GetLayerCollisionMask(int layer);
  static void ResetLayerCollisions();

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
};

}  // namespace engine
