/*
 * Plays sprite clips as a small state machine. Each Step first takes at most one transition, then
 * advances the clock, derives the frame index from the total time in the state and hands that
 * frame to the SpriteRenderer. Play is the common way into a state, used by AddState, OnEnable and
 * the transitions, and it resets clock and frame.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void Animator::AddState(AnimationClip clip) {
  if (firstState_.empty()) firstState_ = clip.name;
  // Copied before the clip is moved from, as the name is still needed below.
  std::string name = clip.name;
  states_[name] = std::move(clip);
  if (current_.empty()) Play(name);
}

bool Animator::GetBool(const std::string& name) const {
  auto found = flags_.find(name);
  return found != flags_.end() && found->second;
}

const AnimationClip* Animator::Clip(const std::string& name) const {
  auto found = states_.find(name);
  return found == states_.end() ? nullptr : &found->second;
}

void Animator::Play(const std::string& state) {
  // An unknown name leaves the current state running.
  if (!Clip(state)) return;
  current_ = state;
  stateTime_ = 0;
  frame_ = 0;
  ApplyFrame();
}

bool Animator::TryTransitions() {
  const AnimationClip* clip = Clip(current_);
  bool ended = clip && stateTime_ >= clip->Length();
  for (const auto& transition : transitions_) {
    if (!transition.from.empty() && transition.from != current_) continue;
    // Without this, a from-any transition whose conditions still hold would restart its own state
    // on every step.
    if (transition.to == current_ && transition.from.empty()) continue;
    if (transition.afterEnd && !ended) continue;
    bool ok = true;
    for (const auto& [flag, value] : transition.flags)
      if (GetBool(flag) != value) ok = false;
    if (ok && !transition.trigger.empty() && !IsTriggerSet(transition.trigger)) ok = false;
    if (!ok) continue;
    // Consumed only when the whole transition passes; a trigger whose flags do not match stays set
    // for a later step.
    if (!transition.trigger.empty()) ResetTrigger(transition.trigger);
    Play(transition.to);
    return true;
  }
  return false;
}

void Animator::Step(float deltaTime) {
  TryTransitions();
  const AnimationClip* clip = Clip(current_);
  if (!clip || clip->FrameCount() == 0) return;
  stateTime_ += deltaTime * speed;
  int count = clip->FrameCount();
  int index = static_cast<int>(std::floor(stateTime_ * clip->framesPerSecond));
  // The double modulo keeps a negative index in range when speed is negative: with 4 frames, -1
  // becomes 3. A clip that does not loop holds its first or last frame instead.
  frame_ = clip->loop ? ((index % count) + count) % count : std::min(std::max(index, 0), count - 1);
  ApplyFrame();
}

void Animator::ApplyFrame() {
  const AnimationClip* clip = Clip(current_);
  if (!clip || clip->FrameCount() == 0) return;
  auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) return;
  if (!clip->frames.empty()) {
    renderer->SetSprite({});
    renderer->sprite = clip->frames[static_cast<std::size_t>(frame_)];
  } else {
    renderer->SetSprite(clip->sheet, frame_);
  }
}

void Animator::Update() { Step(Time::deltaTime()); }

void Animator::OnEnable() {
  triggers_.clear();
  Play(defaultState_.empty() ? firstState_ : defaultState_);
}

}  // namespace engine
