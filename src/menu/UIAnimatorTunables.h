#pragma once
#include <tuple>

#include "game/TunableField.h"

// What guide.json "tapHand" sets on the first-run guide's animation (UIAnimator inherits it).
struct UIAnimatorTunables {
  float speedVal;  // seconds per frame

  static constexpr auto kFields = std::tuple{
      tunable::OptionalAbove("secondsPerFrame", &UIAnimatorTunables::speedVal, 0.0f, 0.03f),
  };
  UIAnimatorTunables() { tunable::SetDefaults(*this); }
};
