/*
 * Runs an endless scale pulse from enable to disable, setting the scale back to 1 at both ends so
 * no half-grown size carries over.
 */
#include "tutorial/TutorialArrowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"

namespace bb {

void TutorialArrowAnimation::OnEnable() {
  gameObject().transform().localScale = {1, 1, 1};
  pulse_ = engine::UiTweens::Scale(gameObject(), PulseScale, PulseSeconds);
  pulse_->SetLoops(engine::Tween::Endless, engine::LoopType::Restart);
}

void TutorialArrowAnimation::OnDisable() {
  if (pulse_) pulse_->Kill();
  pulse_.reset();
  gameObject().transform().localScale = {1, 1, 1};
}

}  // namespace bb
