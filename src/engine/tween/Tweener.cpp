/*
 * Keeps one shared list of running tweens and advances, kills and counts them through it. Add puts
 * a tween on the list, and Update moves it on and drops it once it is finished or owned by a
 * sequence. Owned tweens are skipped throughout, because their sequence drives them. Shakes are
 * tweens that follow a path of offsets laid out when they start.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

std::vector<TweenHandle>& Running() {
  static std::vector<TweenHandle> running;
  return running;
}

// Moves linearly through vibrato_ + 2 points: zero, the swings, and zero again, so the value
// starts and ends at its origin. The linear ease gives each segment the same time.
class ShakeTween final : public Tween {
 public:
  ShakeTween(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, float duration, Vec2 strength,
             int vibrato, float randomness)
      : Tween(duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        strength_(strength),
        vibrato_(std::max(1, vibrato)),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)) {
    SetEase(Ease::Linear);
  }

 protected:
  void OnStart() override {
    origin_ = getter_();
    points_.assign(1, Vec2{});
    // A small generator of our own: the shape of a shake needs no engine-wide random state.
    std::uint32_t state = 0x9E3779B9u ^ static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly, so the result runs from 0 to just below 1.
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    float angle = next() * 360.0f;
    for (int i = 0; i < vibrato_; ++i) {
      // With 4 swings the amplitudes are 1, 0.75, 0.5 and 0.25 of the strength.
      float falloff = 1.0f - static_cast<float>(i) / static_cast<float>(vibrato_);
      float radians = angle * std::numbers::pi_v<float> / 180.0f;
      points_.push_back({std::cos(radians) * strength_.x * falloff, std::sin(radians) * strength_.y * falloff});
      angle += 180.0f + (next() * 2.0f - 1.0f) * randomness_;
    }
    points_.push_back(Vec2{});
  }

  void Apply(float progress) override {
    float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points_.size() - 1);
    // Capped so that index + 1 stays valid: with 6 points, progress 1 gives position 5, index 4
    // and local 1, which is the closing zero.
    auto index = std::min(static_cast<std::size_t>(position), points_.size() - 2);
    float local = position - static_cast<float>(index);
    setter_(origin_ + Lerp(points_[index], points_[index + 1], local));
  }

 private:
  std::function<Vec2()> getter_;
  std::function<void(const Vec2&)> setter_;
  Vec2 strength_;
  int vibrato_;
  float randomness_;
  Vec2 origin_;
  std::vector<Vec2> points_;
};

}  // namespace

TweenHandle Tweener::Add(TweenHandle tween) {
  if (tween) Running().push_back(tween);
  return tween;
}

std::shared_ptr<Sequence> Tweener::CreateSequence() {
  auto sequence = std::make_shared<Sequence>();
  Add(sequence);
  return sequence;
}

TweenHandle Tweener::Shake(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, float duration,
                           Vec2 strength, int vibrato, float randomness) {
  return Add(std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                          randomness));
}

void Tweener::Update(float deltaTime, float unscaledDeltaTime) {
  // Walk a copy: completion actions start and kill tweens freely.
  std::vector<TweenHandle> current = Running();
  // The copy also holds a reference to each tween, keeping it alive while its own completion
  // action runs.
  for (auto& tween : current) {
    if (tween->IsOwned() || !tween->IsActive()) continue;
    tween->Advance(tween->IsUnscaled() ? unscaledDeltaTime : deltaTime);
  }
  // The list is filtered afresh rather than replaced by the copy, so tweens added by completion
  // actions survive and first advance in the next Update.
  auto& running = Running();
  running.erase(std::remove_if(running.begin(), running.end(),
                               [](const TweenHandle& t) { return t->IsOwned() || !t->IsActive(); }),
                running.end());
}

int Tweener::Kill(const void* target, bool complete) {
  // Tweens without a target hold null, so a null argument would otherwise match all of those.
  if (!target) return 0;
  int killed = 0;
  std::vector<TweenHandle> current = Running();
  for (auto& tween : current) {
    // Activity is tested at each turn, so a tween already ended by an earlier one's completion
    // action is not counted.
    if (tween->Target() == target && tween->IsActive() && !tween->IsOwned()) {
      tween->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

void Tweener::KillAll() {
  std::vector<TweenHandle> current;
  current.swap(Running());
  for (auto& tween : current) tween->Kill();
}

bool Tweener::IsTweening(const void* target) {
  return std::any_of(Running().begin(), Running().end(), [target](const TweenHandle& t) {
    return t->Target() == target && t->IsActive() && !t->IsOwned();
  });
}

std::size_t Tweener::ActiveCount() {
  return static_cast<std::size_t>(std::count_if(Running().begin(), Running().end(), [](const TweenHandle& t) {
    return t->IsActive() && !t->IsOwned();
  }));
}

}  // namespace engine
