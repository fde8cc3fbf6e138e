#pragma once
// The template's platformer movement on a dynamic Rigidbody2D (with a round-bottomed collider: a capsule or
// a circle, which slides over terrain chunk seams without catching). Every physics step the owner's copy:
// - reads ground contact from the body's contact list (a surface whose normal is within maxSlopeDegrees of
//   straight up), so a collider rebuilt under the feet counts as ground after the next step;
// - on the ground, walks along the surface (up and down slopes at the same speed), without gravity, pressed
//   lightly into the ground so it stays on it over crests; standing still on a slope it does not slide;
// - in the air, steers horizontally with less grip, falls with extra gravity, and is capped in fall speed.
// Walking off an edge keeps jumping allowed for coyoteSeconds. A copy owned elsewhere is moved by the
// network; it only reports contact.
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiEvent.h"
#include "platform/Movement.h"

namespace shooter {

class CharacterMovement : public engine::Cloneable<CharacterMovement, Movement> {
 public:
  float groundAcceleration = 70;   // m/s² towards the walking speed on the ground
  float airAcceleration = 35;      // m/s² of steering in the air
  float maxSlopeDegrees = 55;      // steeper surfaces are walls
  float coyoteSeconds = 0.1f;      // jumping still allowed this long after leaving the ground
  float jumpCooldownSeconds = 0.15f;
  float gravityScale = 2.6f;       // of the world's gravity, while airborne and rising
  float fallGravityMultiplier = 1.35f;
  float maxFallSpeed = 22;
  float groundStickSpeed = 1.5f;   // m/s into the ground while walking, so crests do not launch it
  float jumpPackAcceleration = 42; // m/s² upward per step of thrust (gravity still pulls)
  float jumpPackMaxRiseSpeed = 7;  // thrust adds nothing beyond this upward speed

  // Raised on the step the character touches the ground after being airborne, with its downward speed.
  engine::UiEvent<float> onLanded;

  engine::Vec2 position() const override;
  void SetPosition(engine::Vec2 position) override;
  engine::Vec2 velocity() const override;
  void SetVelocity(engine::Vec2 velocity) override;
  bool grounded() const override;
  bool jumpAllowed() const override;
  void Jump() override;
  void FireJumpPack() override;
  void DestroyRigidbody() override;
  bool hasRigidbody() const override { return body() != nullptr; }

  // Touching walkable ground in the last step (no coyote time).
  bool touchingGround() const { return touchingGround_; }
  engine::Vec2 groundNormal() const { return groundNormal_; }
  engine::Rigidbody2D* body() const { return removed_ ? nullptr : body_.get(); }

  void Awake() override;
  void FixedUpdate() override;

 private:
  void ReadGround(float step);

  engine::Ref<engine::Rigidbody2D> body_;
  bool removed_ = false;
  bool touchingGround_ = false;
  bool wasGrounded_ = false;
  engine::Vec2 groundNormal_{0, 1};
  float sinceGrounded_ = 1e6f;
  float sinceJump_ = 1e6f;
  float sinceThrust_ = 1e6f;
  float lastFallSpeed_ = 0;
};

}  // namespace shooter
