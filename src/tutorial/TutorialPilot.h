#pragma once
// A scripted player for the tutorial (--autoplay): it does what the current step's hint asks, one
// CharacterInput record per fixed step. It walks to the power-ups in spawn order, walks right past the
// lesson markers, taps to shoot while the tap lesson runs and drags the aim stick at the nearest dummy (then
// lets go) while the drag lesson runs, so no shot it fires is one the step refuses. Where it walks without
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
  float shotTimer_ = 0;
  bool dragging_ = false;
  float stuckTimer_ = 0;
  float jumpTimer_ = 0;
  float lastX_ = 0;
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
