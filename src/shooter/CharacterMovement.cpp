/*
 * Moves a character by writing its rigid body's velocity. Each fixed step ages the timers, reads
 * the contacts, reports a landing and then, for the owner only, works out the new velocity. Jump
 * and FireJumpPack change the velocity directly and reset timers that ReadGround checks on the
 * following steps.
 */
#include "shooter/CharacterMovement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace shooter {
namespace {

// After a jump or a burst of thrust the feet still touch the ground for a step or two; those contacts must
// not pull the character back down.
constexpr float TakeOffSeconds = 0.1f;

float MoveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

void CharacterMovement::Awake() { body_ = GetComponent<engine::Rigidbody2D>(); }

engine::Vec2 CharacterMovement::position() const {
  auto* b = body();
  return b ? b->position() : engine::Vec2{};
}

void CharacterMovement::SetPosition(engine::Vec2 value) {
  if (auto* b = body()) b->SetPosition(value);
}

engine::Vec2 CharacterMovement::velocity() const {
  auto* b = body();
  return b ? b->velocity() : engine::Vec2{};
}

void CharacterMovement::SetVelocity(engine::Vec2 value) {
  if (auto* b = body()) b->SetVelocity(value);
}

bool CharacterMovement::grounded() const {
  if (!body()) return false;
  if (touchingGround_) return true;
  // Coyote time: just walked off an edge, and no jump since.
  return sinceGrounded_ <= coyoteSeconds && sinceJump_ > sinceGrounded_;
}

bool CharacterMovement::jumpAllowed() const { return grounded() && sinceJump_ >= jumpCooldownSeconds; }

void CharacterMovement::Jump() {
  auto* b = body();
  if (!b) return;
  engine::Vec2 v = b->velocity();
  // A faster rise is kept and a fall is replaced: with jumpForce 10, -5 becomes 10 and 12 stays
  // 12.
  v.y = std::max(v.y, jumpForce);
  b->SetVelocity(v);
  b->SetGravityScale(gravityScale);
  sinceJump_ = 0;
  touchingGround_ = false;
  // Far past coyoteSeconds, so grounded() cannot allow a second jump in the air.
  sinceGrounded_ = 1e6f;
}

void CharacterMovement::FireJumpPack() {
  auto* b = body();
  if (!b) return;
  engine::Vec2 v = b->velocity();
  // With the defaults and a 0.02 s step, 6.5 + 0.84 is cut to 7. A body already rising faster
  // keeps its speed instead of being slowed to the cap.
  if (v.y < jumpPackMaxRiseSpeed)
    v.y = std::min(v.y + jumpPackAcceleration * engine::Time::fixedDeltaTime(), jumpPackMaxRiseSpeed);
  b->SetVelocity(v);
  b->SetGravityScale(gravityScale);
  sinceThrust_ = 0;
  touchingGround_ = false;
}

void CharacterMovement::DestroyRigidbody() {
  if (auto* b = body()) engine::GameObject::Destroy(*b);
  // Makes body() return null from now on, whatever body_ still refers to.
  removed_ = true;
  touchingGround_ = false;
}

void CharacterMovement::ReadGround(float step) {
  auto* b = body();
  bool onGround = false;
  engine::Vec2 best{0, 1};
  if (b) {
    // The y of a unit normal is the cosine of the slope: 55 degrees gives about 0.574, so a 60
    // degree slope (0.5) is a wall.
    const float minNormalY = std::cos(maxSlopeDegrees * std::numbers::pi_v<float> / 180.0f);
    for (const auto& contact : b->GetContacts()) {
      if (contact.normal.y < minNormalY) continue;
      // The flattest surface under the feet decides the walking direction.
      if (!onGround || contact.normal.y > best.y) best = contact.normal;
      onGround = true;
    }
    // Only a rising body is taking off; one that is already falling again within the time may
    // land.
    bool takingOff = (sinceJump_ < TakeOffSeconds || sinceThrust_ < TakeOffSeconds) && b->velocity().y > 0;
    if (takingOff) onGround = false;
  }
  touchingGround_ = onGround;
  if (onGround) {
    groundNormal_ = best.Normalized();
    sinceGrounded_ = 0;
  } else {
    sinceGrounded_ += step;
  }
}

void CharacterMovement::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  sinceJump_ += step;
  sinceThrust_ += step;
  ReadGround(step);
  // Must run before the ground branch below zeroes lastFallSpeed_, which still holds the speed of
  // the last airborne step.
  if (touchingGround_ && !wasGrounded_) onLanded.Invoke(lastFallSpeed_);
  wasGrounded_ = touchingGround_;

  engine::Rigidbody2D* b = body();
  if (!b || !isOwner) return;
  engine::Vec2 v = b->velocity();
  const float target = std::clamp(horizontalInput, -1.0f, 1.0f) * moveSpeed;
  if (touchingGround_) {
    // Walk along the surface: the same speed up and down a slope, and no gravity to slide it back.
    b->SetGravityScale(0);
    // The normal turned a quarter clockwise, so it points right: flat ground (0, 1) gives (1, 0).
    engine::Vec2 tangent{groundNormal_.y, -groundNormal_.x};
    float along = MoveTowards(engine::Vec2::Dot(v, tangent), target, groundAcceleration * step);
    // Replaces the whole velocity, so any speed away from the surface is dropped.
    v = tangent * along - groundNormal_ * groundStickSpeed;
    lastFallSpeed_ = 0;
  } else {
    // With the defaults a fall gets 2.6 x 1.35 = 3.51 times the world's gravity.
    b->SetGravityScale(v.y < 0 ? gravityScale * fallGravityMultiplier : gravityScale);
    v.x = MoveTowards(v.x, target, airAcceleration * step);
    v.y = std::max(v.y, -maxFallSpeed);
    lastFallSpeed_ = std::max(0.0f, -v.y);
  }
  b->SetVelocity(v);
}

}  // namespace shooter
