#pragma once
// What a contact callback is told: the other collider and body, the contact points and the relative speed.
// Normals point from the other collider toward the one receiving the callback (a character standing on
// the ground sees normals pointing up).
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiving one
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiving one
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, or nullptr when it has none
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;     // the other collider's object
  std::vector<ContactPoint2D> contacts;
  Vec2 relativeVelocity;                // the other body's velocity minus the receiving one's
};

}  // namespace engine
