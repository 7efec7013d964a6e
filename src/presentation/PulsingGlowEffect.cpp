/*
 * Drives the object's uniform scale from a repeating curve, with elapsed time as the only state
 * that advances.
 */
#include "presentation/PulsingGlowEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

void PulsingGlowEffect::OnStart() {
  rectTransform = Get<dh::RectTransform>();
  // A curve set beforehand is kept; OnFrame relies on one being there.
  if (!scaleCurve)
    scaleCurve.emplace(std::vector<dh::Keyframe>{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}},
                       dh::CurveInterpolation::Smooth);
  if (!rectTransform) {
    dh::Log::Error("presentation", "PulsingGlowEffect needs a UI rectangle (RectTransform) on " +
                                       GetObject().Name() + "; switched off");
    SetEnabled(false);
  }
}

void PulsingGlowEffect::OnFrame() {
  if (!rectTransform) return;
  elapsedTime += dh::Time::deltaTime;
  const float periods = pulseDuration > 0.0f ? elapsedTime / pulseDuration : 0.0f;
  // The fraction of the period picks the curve point: 2.5 seconds at a duration of 2 is 1.25
  // periods, so 0.25.
  const float v = scaleCurve->Evaluate(periods - std::floor(periods));
  // The clamp keeps a curve that overshoots within minScale and maxScale.
  const float scale = minScale + (maxScale - minScale) * std::clamp(v, 0.0f, 1.0f);
  GetTransform().SetLocalScale(glm::vec3(scale));
}
