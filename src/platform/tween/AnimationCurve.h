#pragma once
#include <array>
#include <memory>
#include <vector>

namespace dh {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per time) entering and leaving the key; used by Smooth curves.
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

enum class CurveInterpolation {
  Linear,  // straight lines between keys
  Smooth,  // cubic Hermite through the keys' tangents
};

// A curve of keyframes set in a scene, for instance as a tween's ease. Outside its keys it
// holds the first or last value. The curve is sampled once when it is built; tweens read the
// shared table, so easing by a curve costs a lookup and allocates nothing.
class AnimationCurve {
 public:
  static constexpr int kSamples = 128;
  using Samples = std::array<float, kSamples + 1>;

  // The identity ramp from (0, 0) to (1, 1).
  AnimationCurve();
  explicit AnimationCurve(std::vector<Keyframe> keys,
                          CurveInterpolation mode = CurveInterpolation::Smooth);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // Exact value at `time` (curve time, from the keys).
  float Evaluate(float time) const;
  // Sampled value at `t` in [0, 1] over the span from the first to the last key.
  float EvaluateNormalized(float t) const { return Sample(*samples_, t); }

  const std::vector<Keyframe>& Keys() const { return keys_; }
  CurveInterpolation Interpolation() const { return mode_; }
  // The shared sample table (tweens keep it alive while they run).
  const std::shared_ptr<const Samples>& SampleTable() const { return samples_; }
  static float Sample(const Samples& samples, float t);

 private:
  void BuildSamples();

  std::vector<Keyframe> keys_;
  CurveInterpolation mode_ = CurveInterpolation::Linear;
  std::shared_ptr<const Samples> samples_;
};

}  // namespace dh
