#pragma once
// A collision shape on an object. It joins the Rigidbody2D of its object or nearest parent; without one it
// is static, on a body of its own that follows the object's transform. Triggers (isTrigger) only report
// overlaps (OnTriggerEnter2D/Stay/Exit); solid colliders collide and report OnCollisionEnter2D/Stay/Exit.
// The object's layer decides what it meets (Physics2D's layer matrix); its tag is read by game code.
// Fields may be set right after AddComponent: shapes are built at the next physics step or query, and
// rebuilt there whenever a shape field, the trigger flag, the material or the object's layer changed.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  bool isTrigger = false;
  Vec2 offset;
  float friction = 0.4f;
  float bounciness = 0;
  float density = 1;

  // The body this collider is part of, or nullptr when it is static on its own.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // Rebuilds the shapes now (otherwise done at the next step or query when a field changed).
  void Refresh();
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // A number that grows with creation order, for stable ordering of query results.
  int id() const { return id_; }
  // Whether a world point lies inside this collider.
  virtual bool OverlapPoint(Vec2 point) const;

  // The collider a Box2D fixture belongs to, or nullptr for fixtures made outside the components.
  static Collider2D* FromFixture(const b2Fixture* fixture);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Adds this collider's shapes to `body`; `local` places the collider's object in the body's frame and
  // `scale` is the object's absolute world scale.
  virtual void CreateShapes(b2Body& body, const b2Transform& local, Vec2 scale) = 0;
  b2Fixture* AddFixture(b2Body& body, const b2Shape& shape);
  b2Filter Filter() const;
  // Every field the shapes are built from; a change rebuilds them.
  virtual std::vector<float> Signature() const;

  // Terrain builds its own body; the others use the default attach.
  virtual void Attach();
  virtual void Detach();
  std::vector<b2Fixture*> fixtures_;
  bool attached_ = false;
  int id_ = 0;
  std::vector<float> builtFrom_;  // Signature() when the shapes were built

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  void MoveOwnBody();
  // Builds the shapes if they are due, or rebuilds them if a field changed since.
  void Sync();

  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;
  Vec3 ownBodyPosition_;
  float ownBodyRotation_ = 0;
};

}  // namespace engine
