#pragma once
// Tweens on one timeline: Append puts a tween after everything so far, Join runs it alongside the last
// appended one, Insert at a given time; intervals and callbacks take their places likewise. A sequence is
// itself a tween (delay, restarting loops, unscaled time, completion, kill by target); its children's own
// unscaled flags do not matter, the sequence's time drives them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) {}

  Sequence& Append(const TweenHandle& tween);
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float time, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> action);

  float Length() const { return length_; }

 protected:
  void Apply(float progress) override;
  float Shape(float linearProgress) const override { return linearProgress; }

 private:
  struct Entry {
    float start;
    TweenHandle tween;
  };
  void Place(float start, const TweenHandle& tween);

  std::vector<Entry> entries_;
  float length_ = 0;
  float lastStart_ = 0;
  float lastProgress_ = 0;
};

}  // namespace engine
