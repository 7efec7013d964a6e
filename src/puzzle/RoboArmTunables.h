#pragma once
#include <tuple>

#include "game/TunableField.h"

// What puzzle.json "arm" sets on the arm (RoboArmController inherits it): the height it hangs at
// once down, the ends of its sweep and the seconds of one sweep, in board units.
struct RoboArmTunables {
  float showY;
  float minusX;
  float plusX;
  float moveDuration;

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::Required("showY", &RoboArmTunables::showY, -kAny, kAny),
      tunable::Required("minusX", &RoboArmTunables::minusX, -kAny, kAny),
      tunable::Required("plusX", &RoboArmTunables::plusX, -kAny, kAny),
      tunable::RequiredAbove("moveDuration", &RoboArmTunables::moveDuration, 0.0f),
  };
  RoboArmTunables() { tunable::SetDefaults(*this); }
};
