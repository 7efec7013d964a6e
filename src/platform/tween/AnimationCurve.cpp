/*
 * Evaluates keyframe curves and bakes each into a table of 129 evenly spaced values when it is
 * built. The constructor sorts the keys and makes sure there is at least one, which Evaluate and
 * BuildSamples need to read the first and last. Evaluate takes curve time; Sample takes a position
 * from 0 to 1 and reads only the table.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace dh {

AnimationCurve::AnimationCurve() : AnimationCurve(Linear(0, 0, 1, 1)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation mode)
    : keys_(std::move(keys)), mode_(mode) {
  // Stable, so keys with equal times keep their given order; between other keys such a pair makes
  // a jump from the earlier value to the later.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  if (keys_.empty()) {
    Log::Warning("tween", "animation curve without keys; using a flat curve at 0");
    keys_.push_back({});
  }
  BuildSamples();
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, CurveInterpolation::Smooth);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
}

float AnimationCurve::Evaluate(float time) const {
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float u = (time - a.time) / span;
  if (mode_ == CurveInterpolation::Linear) return a.value + (b.value - a.value) * u;
  float u2 = u * u;
  float u3 = u2 * u;
  // The Hermite weights. Tangents are slopes per unit of time while u runs from 0 to 1, hence the
  // factor span below. EaseInOut(0, 0, 1, 1) at 0.25 has only h01 left: 0.15625.
  float h00 = 2 * u3 - 3 * u2 + 1;
  float h10 = u3 - 2 * u2 + u;
  float h01 = -2 * u3 + 3 * u2;
  float h11 = u3 - u2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::Sample(const Samples& samples, float t) {
  if (t <= 0.0f) return samples.front();
  if (t >= 1.0f) return samples.back();
  float scaled = t * kSamples;
  // For t = 0.3, scaled is 38.4, which mixes entries 38 and 39 with u = 0.4. The cap keeps i + 1
  // inside the table.
  int i = std::min(int(scaled), kSamples - 1);
  float u = scaled - float(i);
  return samples[i] + (samples[i + 1] - samples[i]) * u;
}

void AnimationCurve::BuildSamples() {
  auto table = std::make_shared<Samples>();
  float t0 = keys_.front().time;
  float span = keys_.back().time - t0;
  // With a single key span is 0 and every entry gets that key's value.
  for (int i = 0; i <= kSamples; ++i) (*table)[i] = Evaluate(t0 + span * float(i) / kSamples);
  // The ends are the keys themselves, so a curve ending at 1 lands a tween exactly.
  table->front() = keys_.front().value;
  table->back() = keys_.back().value;
  samples_ = std::move(table);
}

}  // namespace dh
