#pragma once
// A curve of keyframes (time, value, in and out tangents) evaluated with cubic Hermite segments, as authored
// for bobbing and pulsing widgets. Outside its keys the curve clamps, loops or ping-pongs.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys, WrapMode wrap = WrapMode::Clamp);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  void SetWrapMode(WrapMode wrap) { wrap_ = wrap; }
  const std::vector<Keyframe>& Keys() const { return keys_; }

 private:
  float WrapTime(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode wrap_ = WrapMode::Clamp;
};

}  // namespace engine
