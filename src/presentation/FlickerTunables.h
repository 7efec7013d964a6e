#pragma once
#include <tuple>

#include "game/TunableField.h"

// What a lamp's "flicker" in decor.json sets on its flicker (FlickerLightWasteland inherits it).
struct FlickerTunables {
  float minIntensity;
  float maxIntensity;
  float flickerSpeed;     // divides the rest between two changes
  float smoothingFactor;  // speed of each change (1 / seconds)

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::Optional("minIntensity", &FlickerTunables::minIntensity, -kAny, kAny, 1.25f),
      tunable::Optional("maxIntensity", &FlickerTunables::maxIntensity, -kAny, kAny, 2.0f),
      tunable::OptionalAbove("flickerSpeed", &FlickerTunables::flickerSpeed, 0.0f, 3.75f),
      tunable::OptionalAbove("smoothingFactor", &FlickerTunables::smoothingFactor, 0.0f, 9.0f),
  };
  FlickerTunables() { tunable::SetDefaults(*this); }
};
