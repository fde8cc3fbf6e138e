#pragma once
// A scripted player for the tutorial (--autoplay): it does what the current step's hint asks, one
// CharacterInput record per fixed step. It walks to the power-ups in spawn order, walks right past the
// lesson markers, taps to shoot while the tap lesson runs and drags the aim stick at the nearest dummy (then
// lets go) while the drag lesson runs, so no shot it fires is one the step refuses; in both it closes in
// on the nearest dummy until it is within ShootDistance, and climbs out with the jump pack when it is far
// below it. Walking into a hole it fires the jump pack to get across. Where it walks without
// getting anywhere for a while (a bump in the ground) it jumps. The bot AI cannot finish the tutorial: it
// neither collects in order nor knows the lessons.
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "platform/CharacterInput.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialWorld.h"

namespace bb {

class TutorialPilot {
 public:
  // Seconds between two taps, and how long a drag is held before it is let go.
  static constexpr float TapInterval = 0.35f;
  static constexpr float DragSeconds = 0.25f;
  // How close (world units, horizontally) counts as being at a power-up, and how far past a marker to walk.
  static constexpr float ArriveDistance = 0.15f;
  static constexpr float PastMarker = 1.0f;
  // While a shooting lesson runs it closes in on the nearest dummy to this distance (world units,
  // horizontally): near enough for the shortest gun's auto-aim and pellets.
  static constexpr float ShootDistance = 4.0f;
  // A dummy this much higher than the player (a pit dug by the fight) makes it use the jump pack to climb.
  static constexpr float ClimbHeight = 2.0f;
  // A dummy stands on its point: the drag aims this far above it, at its middle (world units).
  static constexpr float DummyAimHeight = 0.85f;
  // Dropping faster than this (world units a second) while it walks means a hole: the jump pack carries
  // it across instead of letting it fall through the map.
  static constexpr float FallSpeed = 4.0f;
  // Walking this long while moving less than StuckDistance a step makes it jump.
  static constexpr float StuckSeconds = 0.6f;
  static constexpr float StuckDistance = 0.01f;
  static constexpr float JumpSeconds = 0.4f;

  // The record for one fixed step of `stepSeconds`.
  shooter::CharacterInput Step(const TutorialManager& script, const TutorialWorld& world, float stepSeconds);

 private:
  void WalkTo(shooter::CharacterInput& input, float fromX, float toX, float stepSeconds);
  void Tap(shooter::CharacterInput& input, float stepSeconds);
  void Drag(shooter::CharacterInput& input, const TutorialWorld& world, float stepSeconds);
  void Approach(shooter::CharacterInput& input, const TutorialWorld& world, float stepSeconds);
  void Jump(shooter::CharacterInput& input, float stepSeconds);
  float shotTimer_ = 0;
  bool dragging_ = false;
  float stuckTimer_ = 0;
  float jumpTimer_ = 0;
  float lastX_ = 0;
  float lastY_ = 0;
  bool hasLast_ = false;
};

// The pilot as the local character's input source: the match sets it instead of the control set when
// playing the tutorial by itself.
class TutorialPilotSource : public shooter::InputSource {
 public:
  engine::Ref<TutorialManager> script;
  engine::Ref<TutorialWorld> world;

  shooter::CharacterInput TakeStepInput() override;

 private:
  TutorialPilot pilot_;
};

}  // namespace bb
