/*
 * Evaluates a keyframed curve at a given time. The constructor sorts the keys once and Evaluate
 * relies on that order: it maps the time into the key range through WrapTime, finds the
 * surrounding pair by binary search and blends their values and tangents.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, WrapMode wrap) : keys_(std::move(keys)), wrap_(wrap) {
  std::sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

// Needs at least one key, which Evaluate checks first. When the keys share one time that time is
// returned, so fmod never gets a zero span.
float AnimationCurve::WrapTime(float time) const {
  float first = keys_.front().time;
  float last = keys_.back().time;
  float span = last - first;
  if (span <= 0) return first;
  switch (wrap_) {
    case WrapMode::Clamp:
      return std::clamp(time, first, last);
    case WrapMode::Loop: {
      float offset = std::fmod(time - first, span);
      // fmod keeps the sign of a negative argument: with keys from 1 to 3, time 0 gives -1, raised
      // to 1, so the curve is read at 2.
      if (offset < 0) offset += span;
      return first + offset;
    }
    case WrapMode::PingPong: {
      float offset = std::fmod(time - first, 2 * span);
      if (offset < 0) offset += 2 * span;
      return first + (offset <= span ? offset : 2 * span - offset);
    }
  }
  return time;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_.front().value;
  float t = WrapTime(time);
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float value, const Keyframe& key) { return value < key.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (t - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are value per unit of time, so span scales them to the segment. Linear from (0, 0) to
  // (2, 4) has slope 2; at time 1 this gives 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
