#pragma once
#include <tuple>

#include "game/TunableField.h"

// What decor.json "lowFuelPulse" sets on the HUD's pulsing warning (PulsingGlowEffect inherits
// it): one period per pulseDuration seconds, between minScale and maxScale.
struct PulsingGlowTunables {
  float pulseDuration;
  float minScale;
  float maxScale;

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::OptionalAbove("pulseDuration", &PulsingGlowTunables::pulseDuration, 0.0f, 1.0f),
      tunable::Optional("minScale", &PulsingGlowTunables::minScale, -kAny, kAny, 0.0f),
      tunable::Optional("maxScale", &PulsingGlowTunables::maxScale, -kAny, kAny, 1.2f),
  };
  PulsingGlowTunables() { tunable::SetDefaults(*this); }
};
