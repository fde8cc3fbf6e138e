#pragma once
// Frame animation for the SpriteRenderer on the same object: states that each play a clip of sprites, named
// bool flags and triggers ("Moving", "Dead", "Falling", "MeleeAttack", "close"), and transitions between
// states on those conditions. `speed` scales playback. Each time the object is shown again the animator
// restarts in its default state with its triggers cleared.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// A clip either carries its frames, or names a sheet of the sprite manifest with `sheetFrames` frames: the
// animator then names the frame on the SpriteRenderer, which resolves it when it draws.
struct AnimationClip {
  std::string name;
  std::vector<Sprite> frames;
  std::string sheet;
  int sheetFrames = 0;
  float framesPerSecond = 12;
  bool loop = true;
  int FrameCount() const { return frames.empty() ? (sheet.empty() ? 0 : sheetFrames) : static_cast<int>(frames.size()); }
  float Length() const {
    return framesPerSecond > 0 ? static_cast<float>(FrameCount()) / framesPerSecond : 0.0f;
  }
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<std::pair<std::string, bool>> flags;  // every flag must have its value
  std::string trigger;                               // consumed when the transition is taken
  bool afterEnd = false;                             // only once the current clip has played through
};

class Animator : public Cloneable<Animator> {
 public:
  float speed = 1.0f;

  void AddState(AnimationClip clip);
  // The state entered on enable; the first state added when none is set.
  void SetDefaultState(const std::string& name) { defaultState_ = name; }
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

  void SetBool(const std::string& name, bool value) { flags_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

  // Jumps to a state from its first frame.
  void Play(const std::string& state);
  const std::string& CurrentState() const { return current_; }
  int CurrentFrame() const { return frame_; }
  // Seconds into the current state (speed applied).
  float StateTime() const { return stateTime_; }

  // Advances by `deltaTime` seconds of game time: transitions first, then the clock, then the sprite.
  void Step(float deltaTime);
  void Update() override;
  void OnEnable() override;

 private:
  const AnimationClip* Clip(const std::string& name) const;
  bool TryTransitions();
  void ApplyFrame();

  std::map<std::string, AnimationClip> states_;
  std::string firstState_;
  std::string defaultState_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, bool> flags_;
  std::map<std::string, bool> triggers_;
  std::string current_;
  float stateTime_ = 0;
  int frame_ = 0;
};

}  // namespace engine
