#pragma once
// A physics body for its object and the colliders on it and its children. Dynamic bodies move under forces
// and contacts, kinematic bodies by their velocity only, static bodies not at all. Setting the object's
// transform moves the body (a teleport, taken at the next step).
//
// Freezing position keeps the body dynamic and awake with gravity off, and puts it back where it was after
// every step: a body whose motion comes from elsewhere (the network) is moved by setting its transform and
// still meets triggers, which kinematic and static bodies never do with static colliders.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision2D.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

enum class ForceMode2D { Force, Impulse };

class Collider2D;

class Rigidbody2D : public Cloneable<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  // Settings, taken at the next step when changed.
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool interpolate = true;
  // Continuous collision against static geometry for fast bodies (grenades).
  bool bullet = false;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  void SetGravityScale(float scale);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // The physics pose (not the interpolated one the transform shows between steps).
  Vec2 position() const;
  float rotation() const;
  // Moves the body at once (and its transform).
  void SetPosition(Vec2 position);
  void SetRotation(float degrees);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  float mass() const;
  bool IsAwake() const;
  void WakeUp();

  // Touching, non-trigger contacts of this body now, read from the world's contact list (so a collider
  // rebuilt under the body shows as soon as the world has stepped once). Normals point toward this body.
  std::vector<ContactPoint2D> GetContacts() const;
  bool IsTouching(const Collider2D& collider) const;

  b2Body* body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void CreateBody();
  void DestroyBody();
  // `force` applies everything; otherwise only what changed since the last call.
  void ApplySettings(bool force = true);
  void WritePose(Vec2 position, float rotation);

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  int constraints_ = None;
  b2Body* body_ = nullptr;
  // Poses after the last two steps, for interpolation, and what was last written to the transform (a
  // different transform means game code moved the object).
  Vec2 previousPosition_, currentPosition_;
  float previousRotation_ = 0, currentRotation_ = 0;
  Vec3 writtenPosition_;
  float writtenRotation_ = 0;
  Vec2 frozenAt_;
  bool detaching_ = false;  // the body is going away: its colliders must not join it again
};

}  // namespace engine
