/*
 * Turns the script's current step and the world's positions into one input record per fixed step.
 * Step picks the action, the helpers fill in the record, and jumping is settled last because it
 * depends on whether the record walks. The timers and last position carry over between calls, so
 * one pilot should serve one player and be called once per step.
 */
#include "tutorial/TutorialPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bb {
namespace {

// Infinity stays infinity when PastMarker is added, and WalkTo ignores an infinite goal, so the
// pilot stands still when the marker is missing.
float MarkerX(const engine::Ref<engine::GameObject>& marker) {
  return marker ? marker->transform().position().x : std::numeric_limits<float>::infinity();
}

}  // namespace

shooter::CharacterInput TutorialPilot::Step(const TutorialManager& script, const TutorialWorld& world,
                                            float stepSeconds) {
  shooter::CharacterInput input;
  if (script.finished || !world.HasPlayer()) return input;
  const float x = world.PlayerPosition().x;
  switch (script.tutorialState) {
    case TutorialState::FirstPowerUp:
    case TutorialState::MorePowerUps: {
      // Heads for the first power-up still there and leaves the loop, so one goal is followed at a
      // time.
      for (int i = 0; i < world.SpawnedPowerUpCount(); ++i) {
        if (world.PowerUpGone(i)) continue;
        WalkTo(input, x, world.PowerUpPosition(i).x, stepSeconds);
        break;
      }
      break;
    }
    case TutorialState::MoveToEnemies:
      WalkTo(input, x, MarkerX(script.shootEnemiesTresholdObject) + PastMarker, stepSeconds);
      break;
    case TutorialState::AutoAim:
      Approach(input, world, stepSeconds);
      Tap(input, stepSeconds);
      break;
    case TutorialState::ReloadAndMoveToNext:
      WalkTo(input, x, MarkerX(script.moreEnemiesTresholdObject) + PastMarker, stepSeconds);
      break;
    case TutorialState::ShootWithStick:
      Approach(input, world, stepSeconds);
      Drag(input, world, stepSeconds);
      break;
    case TutorialState::Start:
    case TutorialState::Finish:
      break;
  }
  const float y = world.PlayerPosition().y;
  // With steps of 0.02 s a drop of more than 0.08 units counts as falling. hasLast_ keeps the
  // first step from comparing with a position never recorded.
  const bool dropping = hasLast_ && stepSeconds > 0 && (lastY_ - y) / stepSeconds > FallSpeed;
  if (input.walk != 0 && dropping && jumpTimer_ <= 0) Jump(input, stepSeconds);
  // A jump once started is held for its whole time, whatever the step asks next.
  if (jumpTimer_ > 0 && !input.jumpHeld) Jump(input, stepSeconds);
  if (input.walk == 0) stuckTimer_ = 0;
  lastX_ = x;
  lastY_ = y;
  hasLast_ = true;
  return input;
}

void TutorialPilot::WalkTo(shooter::CharacterInput& input, float fromX, float toX, float stepSeconds) {
  const float dx = toX - fromX;
  if (std::isinf(toX) || std::abs(dx) <= ArriveDistance) return;
  const float direction = dx > 0 ? 1.0f : -1.0f;
  input.walk = direction;
  input.move = {direction, 0};
  // lastX_ still holds the previous step's position here, because Step updates it only at its end.
  stuckTimer_ = std::abs(fromX - lastX_) < StuckDistance ? stuckTimer_ + stepSeconds : 0;
  if (stuckTimer_ > StuckSeconds && jumpTimer_ <= 0) {
    stuckTimer_ = 0;
    Jump(input, stepSeconds);
  }
}

// Starts a jump or continues one: jumpPressed is set on the first step only, jumpHeld on each step
// until the timer runs out.
void TutorialPilot::Jump(shooter::CharacterInput& input, float stepSeconds) {
  if (jumpTimer_ <= 0) {
    input.jumpPressed = true;
    jumpTimer_ = JumpSeconds;
  }
  input.jumpHeld = true;
  jumpTimer_ -= stepSeconds;
}

void TutorialPilot::Approach(shooter::CharacterInput& input, const TutorialWorld& world, float stepSeconds) {
  const engine::Vec2 from = world.PlayerPosition();
  float nearest = std::numeric_limits<float>::infinity();
  float nearestY = 0;
  for (engine::Vec2 dummy : world.DummyPositions()) {
    if (std::abs(dummy.x - from.x) < std::abs(nearest - from.x)) {
      nearest = dummy.x;
      nearestY = dummy.y;
    }
  }
  if (std::isinf(nearest)) return;
  // Comes before the distance check, so the pilot also climbs when the dummy is almost straight
  // above it.
  if (nearestY - from.y > ClimbHeight && jumpTimer_ <= 0) Jump(input, stepSeconds);
  if (std::abs(nearest - from.x) <= ShootDistance) return;
  // Aims for the near side of the dummy: from x = 10 with a dummy at 20 the goal is 16. WalkTo's
  // tolerance may stop it up to 0.15 short of that.
  WalkTo(input, from.x, nearest > from.x ? nearest - ShootDistance : nearest + ShootDistance, stepSeconds);
}

void TutorialPilot::Tap(shooter::CharacterInput& input, float stepSeconds) {
  shotTimer_ -= stepSeconds;
  if (shotTimer_ > 0) return;
  shotTimer_ = TapInterval;
  input.shootPressed = true;
  input.autoAim = true;
}

void TutorialPilot::Drag(shooter::CharacterInput& input, const TutorialWorld& world, float stepSeconds) {
  const engine::Vec2 from = world.PlayerPosition();
  engine::Vec2 nearest;
  float best = std::numeric_limits<float>::infinity();
  for (engine::Vec2 dummy : world.DummyPositions()) {
    const engine::Vec2 middle = dummy + engine::Vec2{0, DummyAimHeight};
    const float d = (middle - from).Length();
    if (d < best) {
      best = d;
      nearest = middle;
    }
  }
  if (std::isinf(best)) {
    dragging_ = false;
    return;
  }
  // Scales the aim to length 1: an offset of (3, 4) has length 5 and gives (0.6, 0.8). The lower
  // bound avoids dividing by zero when the player stands on the target point.
  input.aim = (nearest - from) * (1.0f / std::max(best, 1e-3f));
  if (!dragging_) {
    dragging_ = true;
    // Replaces whatever Tap left in the shared timer. With steps of 0.02 s the stick is held for
    // 12 steps and let go on the 13th.
    shotTimer_ = DragSeconds;
  }
  shotTimer_ -= stepSeconds;
  if (shotTimer_ > 0) {
    input.aimHeld = true;
    return;
  }
  // Letting go of the stick fires along the aim.
  input.shootPressed = true;
  input.autoAim = false;
  dragging_ = false;
}

// Gives a neutral record until both references are set, so the character stands idle instead of
// the pilot reading an empty reference.
shooter::CharacterInput TutorialPilotSource::TakeStepInput() {
  if (!script || !world) return {};
  return pilot_.Step(*script, *world, engine::Time::fixedDeltaTime());
}

}  // namespace bb
