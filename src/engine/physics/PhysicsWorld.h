#pragma once
// The Box2D world as an engine system. Each fixed step (0.02 s by default): queued terrain cuts are applied
// in one batch, transforms moved by game code are pushed to their bodies (a teleport), the world steps, the
// bodies' poses are written back to their transforms, and contact and trigger enter/stay/exit callbacks go
// to the components of both objects. The callbacks of a step come in a fixed order, the same on every
// machine: pair by pair in ascending order of (lower collider id, higher collider id), and within a pair to
// the collider of the lower id first. Collider ids are handed out when colliders are first enabled. After the frame's steps, each interpolating body's transform is set
// between its last two physics poses, so 50 steps a second look smooth at 60 frames; Rigidbody2D::position()
// keeps the physics pose.
//
// One world at a time: constructing a PhysicsWorld makes it current and adds it to the application given
// (or none, for tests that step it themselves with Step()).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Application;
class Collider2D;
class Rigidbody2D;
class DestructibleTerrain;

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Application* application = nullptr);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current world; when there is none, one is made for the running application (if any).
  static PhysicsWorld& Current();
  static bool HasCurrent();

  b2World& world() { return world_; }

  // One physics step of `seconds` (the engine calls it from OnFixedStep with the fixed step).
  void Step(float seconds);
  // Sets interpolating bodies' transforms between their last two poses (0: previous, 1: latest).
  void Interpolate(float alpha);

  void OnFixedStep() override;
  void OnDispatch() override;
  int Order() const override { return -100; }

  int velocityIterations = 8;
  int positionIterations = 3;
  long stepCount() const { return steps_; }

  // Bookkeeping for the components; not for game code.
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(DestructibleTerrain* terrain);
  void Unregister(DestructibleTerrain* terrain);
  const std::vector<DestructibleTerrain*>& terrains() const { return terrains_; }
  // A collider's fixtures are going away: ends its contacts now, with exit callbacks.
  void EndContactsOf(Collider2D* collider);
  void RefreshFilters();
  // Builds colliders added since the last call and, with `checkChanges`, rebuilds the ones whose fields
  // changed. Steps check changes; queries only build what is new.
  void SyncColliders(bool checkChanges);
  int NextColliderId() { return ++colliderIds_; }

  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter);
  std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter);
  std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& where, QueryFilter filter);

 private:
  class Listener;
  struct Pair {
    Ref<Collider2D> a, b;    // a has the lower collider id
    int touching = 0;        // fixture pairs touching now
    bool reported = false;   // enter delivered, exit not yet
    bool began = false;      // started touching during this step
    bool trigger = false;
  };
  // Collider ids, the lower first: the pairs' order is the order of their callbacks, so it must not
  // depend on where the colliders happen to lie in memory.
  using PairKey = std::pair<int, int>;

  void Began(b2Contact* contact);
  void Ended(b2Contact* contact);
  void PushTeleports();
  void PullPoses();
  void DeliverContacts();
  std::vector<ContactPoint2D> ContactsBetween(Collider2D* receiver, Collider2D* other);
  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);

  b2World world_;
  std::unique_ptr<Listener> listener_;
  Application* application_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<DestructibleTerrain*> terrains_;
  std::map<PairKey, Pair> pairs_;
  long steps_ = 0;
  int colliderIds_ = 0;
  bool stepping_ = false;
  bool newColliders_ = false;
};

}  // namespace engine
