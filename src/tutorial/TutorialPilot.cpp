#include "tutorial/TutorialPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bb {
namespace {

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
      Tap(input, stepSeconds);
      break;
    case TutorialState::ReloadAndMoveToNext:
      WalkTo(input, x, MarkerX(script.moreEnemiesTresholdObject) + PastMarker, stepSeconds);
      break;
    case TutorialState::ShootWithStick:
      Drag(input, world, stepSeconds);
      break;
    case TutorialState::Start:
    case TutorialState::Finish:
      break;
  }
  if (input.walk == 0) stuckTimer_ = 0;
  lastX_ = x;
  return input;
}

void TutorialPilot::WalkTo(shooter::CharacterInput& input, float fromX, float toX, float stepSeconds) {
  const float dx = toX - fromX;
  if (std::isinf(toX) || std::abs(dx) <= ArriveDistance) return;
  const float direction = dx > 0 ? 1.0f : -1.0f;
  input.walk = direction;
  input.move = {direction, 0};
  stuckTimer_ = std::abs(fromX - lastX_) < StuckDistance ? stuckTimer_ + stepSeconds : 0;
  if (stuckTimer_ > StuckSeconds && jumpTimer_ <= 0) {
    input.jumpPressed = true;
    jumpTimer_ = JumpSeconds;
    stuckTimer_ = 0;
  }
  if (jumpTimer_ > 0) {
    input.jumpHeld = true;
    jumpTimer_ -= stepSeconds;
  }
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
    const float d = (dummy - from).Length();
    if (d < best) {
      best = d;
      nearest = dummy;
    }
  }
  if (std::isinf(best)) {
    dragging_ = false;
    return;
  }
  input.aim = (nearest - from) * (1.0f / std::max(best, 1e-3f));
  if (!dragging_) {
    dragging_ = true;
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

shooter::CharacterInput TutorialPilotSource::TakeStepInput() {
  if (!script || !world) return {};
  return pilot_.Step(*script, *world, engine::Time::fixedDeltaTime());
}

}  // namespace bb
