#pragma once
#include <algorithm>

namespace dh {

// Shapes of a tween's progress. OutQuad is the tween engine's default.
enum class Ease { Linear, OutQuad, OutBack, InBack, InOutElastic };

// Eased progress for `t` in [0, 1]; exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween
// lands on its end value. Back and elastic overshoot in between.
float EaseValue(Ease ease, float t);

// Offset factor of a punch at progress `t`: `swings` equal segments between the extremes
// 0, +a1, -elasticity*a2, +a3, ..., 0, the amplitudes shrinking linearly from 1, so the punch
// always ends exactly where it started. `ease(u)` shapes the motion inside each segment.
template <class EaseFn>
float PunchShape(float t, int swings, float elasticity, EaseFn&& ease) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  swings = std::max(swings, 2);
  auto extreme = [&](int k) {
    if (k <= 0 || k >= swings) return 0.0f;
    float amplitude = 1.0f - float(k - 1) / float(swings - 1);
    return (k % 2 == 1) ? amplitude : -elasticity * amplitude;
  };
  float scaled = t * float(swings);
  int segment = std::min(int(scaled), swings - 1);
  float from = extreme(segment);
  float to = extreme(segment + 1);
  return from + (to - from) * ease(scaled - float(segment));
}

}  // namespace dh
