#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "presentation/PulsingGlowTunables.h"

namespace dh {
class RectTransform;
}

// Pulses a UI element's scale between minScale and maxScale along a curve, one period per
// pulseDuration seconds (the numbers are the tunables it inherits). Without a UI rectangle on
// its object it logs an error and switches off.
class PulsingGlowEffect : public dh::Component, public PulsingGlowTunables {
 public:
  // Unset: a flat-tangent hill through (0, 0), (0.5, 1), (1, 0).
  std::optional<dh::AnimationCurve> scaleCurve;

  void OnStart() override;
  void OnFrame() override;

 private:
  dh::RectTransform* rectTransform = nullptr;
  float elapsedTime = 0.0f;
};
