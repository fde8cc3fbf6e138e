#pragma once
// The movement of one character, as the match drives it: the character writes its horizontal input each
// frame and asks for jumps and jump-pack thrust; the movement turns them into the velocity of the
// character's physics body. World units are metres, y up, velocities in metres per second.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace shooter {

class Movement : public engine::Component {
 public:
  float horizontalInput = 0;  // -1 (left) .. 1 (right)
  float moveSpeed = 6;        // top walking speed
  float jumpForce = 11;       // upward speed a jump starts with
  // Only the owner's copy moves the body from input; the others follow the network.
  bool isOwner = true;

  // Position and velocity of the physics body (zero once it is gone).
  virtual engine::Vec2 position() const = 0;
  virtual void SetPosition(engine::Vec2 position) = 0;
  virtual engine::Vec2 velocity() const = 0;
  virtual void SetVelocity(engine::Vec2 velocity) = 0;

  // Standing on something, read from this step's contacts (also briefly after walking off an edge).
  virtual bool grounded() const = 0;
  // Whether Jump would jump now.
  virtual bool jumpAllowed() const = 0;
  virtual void Jump() = 0;
  // One physics step of upward thrust; call it once per step while the pack fires.
  virtual void FireJumpPack() = 0;
  // Removes the physics body (a dead character, a menu preview); the queries then read zero.
  virtual void DestroyRigidbody() = 0;
  virtual bool hasRigidbody() const = 0;
};

}  // namespace shooter
