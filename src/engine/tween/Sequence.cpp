/*
 * Builds a timeline of child tweens and plays it as a single tween. Place records a child's start
 * and stretches the sequence's duration to the latest end, so Apply can turn progress back into
 * seconds and move the active children whose start has come to their own local time.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

class CallbackTween final : public Tween {
 public:
  // Zero duration makes the first Goto past any delay complete the tween, which runs the action.
  explicit CallbackTween(std::function<void()> action) : Tween(0) { OnComplete(std::move(action)); }

 protected:
  void Apply(float) override {}
};

}  // namespace

void Sequence::Place(float start, const TweenHandle& tween) {
  if (!tween) return;
  tween->MarkOwned();
  entries_.push_back({start, tween});
  // An endless child counts as one pass, since its infinite total would make the length infinite
  // too.
  float end = start + (std::isinf(tween->TotalDuration()) ? tween->Delay() + tween->Duration()
                                                          : tween->TotalDuration());
  length_ = std::max(length_, end);
  SetDurationTo(length_);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  // Taken before Place extends the length, so that a following Join starts together with this
  // tween.
  lastStart_ = length_;
  Place(length_, tween);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  Place(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
  Place(std::max(0.0f, time), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.0f, seconds);
  SetDurationTo(length_);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
  lastStart_ = length_;
  Place(length_, std::make_shared<CallbackTween>(std::move(action)));
  return *this;
}

void Sequence::Apply(float progress) {
  // A restarted loop begins a fresh pass over the children.
  if (progress < lastProgress_) {
    for (auto& entry : entries_) entry.tween->Rewind();
  }
  lastProgress_ = progress;
  float time = progress * length_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Copy: a child's completion action may append to this sequence.
    Entry entry = entries_[i];
    if (time >= entry.start && entry.tween->IsActive()) entry.tween->Goto(time - entry.start);
  }
}

}  // namespace engine
