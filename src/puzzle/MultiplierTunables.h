#pragma once
#include <tuple>

#include "game/TunableField.h"

// What puzzle.json sets on each gate of a layout (Multiplier inherits it): the balls each ball
// becomes, and for a sweeping gate the ends of its sweep and the seconds of one sweep. The sweep
// is read only for a moveable gate.
struct MultiplierTunables {
  int myValue;
  bool isMoveable;
  float minusX;
  float plusX;
  float moveDuration;

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::Required("value", &MultiplierTunables::myValue, 1, 20),
      tunable::Optional("moveable", &MultiplierTunables::isMoveable, false),
      tunable::Optional("minusX", &MultiplierTunables::minusX, -kAny, kAny, -3.9f),
      tunable::Optional("plusX", &MultiplierTunables::plusX, -kAny, kAny, 3.9f),
      tunable::RequiredAbove("moveDuration", &MultiplierTunables::moveDuration, 0.0f),
  };
  MultiplierTunables() { tunable::SetDefaults(*this); }
};
