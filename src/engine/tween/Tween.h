#pragma once
// One animation over time: a duration, an optional delay, an ease, loops (restart or yo-yo, or endless),
// game or unscaled time, a completion action run once, a target for kill-by-target, and a link to an owner's
// life token so that a tween never writes into a destroyed object. Tweens live in the Tweener (or inside a
// Sequence) and are handled through shared pointers.
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  static constexpr int Endless = -1;

  explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
  // loops: how many times the animation runs (1 by default); Endless repeats until killed.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  // Unscaled tweens advance with real frame time, unaffected by Time::timeScale (paused menus, presses).
  Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
  Tween& SetTarget(const void* target) { target_ = target; return *this; }
  // The tween dies quietly (no completion) once this token is released: pass the owner's life token.
  Tween& SetLink(const LifeToken& owner) { link_ = owner; linked_ = true; return *this; }
  // Runs once, when the last loop ends (not when killed without completing).
  Tween& OnComplete(std::function<void()> action) { onComplete_ = std::move(action); return *this; }

  // Stops the tween; with complete it first jumps to its end state and runs the completion action.
  void Kill(bool complete = false);
  // Moves to `elapsed` seconds after the tween was started (delay included), applying the value and
  // completing when the end is passed. Time never runs backwards for callers other than a restarting sequence.
  void Goto(float elapsed);
  void Advance(float seconds) { Goto(elapsed_ + seconds); }

  bool IsActive() const { return !killed_ && !completed_; }
  bool IsComplete() const { return completed_; }
  bool IsUnscaled() const { return unscaled_; }
  const void* Target() const { return target_; }
  float Duration() const { return duration_; }
  float Delay() const { return delay_; }
  float Elapsed() const { return elapsed_; }
  // Delay plus every loop; infinity for endless tweens.
  float TotalDuration() const {
    return loops_ < 0 ? std::numeric_limits<float>::infinity() : delay_ + duration_ * static_cast<float>(loops_);
  }

  // For sequences: a child owned by a sequence is driven by it, not by the Tweener.
  bool IsOwned() const { return owned_; }
  void MarkOwned() { owned_ = true; }
  // Back to the start of its timeline without losing the captured start values (sequence loops).
  void Rewind() { elapsed_ = 0; completed_ = false; }

 protected:
  // Called once, when the delay has passed: capture start values here.
  virtual void OnStart() {}
  // Applies the eased progress (0 at the start, 1 at the end; may overshoot with back or elastic eases).
  virtual void Apply(float progress) = 0;
  void SetDurationTo(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
  // Sequences override to see the raw progress of one loop.
  virtual float Shape(float linearProgress) const { return Evaluate(ease_, linearProgress); }

 private:
  void Complete();
  bool LinkExpired() const { return linked_ && link_.expired(); }

  float duration_;
  float delay_ = 0;
  float elapsed_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = DefaultEase;
  bool unscaled_ = false;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool owned_ = false;
  bool linked_ = false;
  const void* target_ = nullptr;
  std::weak_ptr<const bool> link_;
  std::function<void()> onComplete_;
};

using TweenHandle = std::shared_ptr<Tween>;

// Animates a value of type T (float, Vec2, Vec3, Color: anything with a Lerp overload) from the value the
// getter reads when the tween starts to `end`.
template <typename T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  // Starts from this value instead of the current one.
  ValueTween& From(T start) { start_ = start; fixedStart_ = true; return *this; }

 protected:
  void OnStart() override {
    if (!fixedStart_) start_ = getter_();
  }
  void Apply(float progress) override { setter_(Lerp(start_, end_, progress)); }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T start_{};
  T end_;
  bool fixedStart_ = false;
};

}  // namespace engine
