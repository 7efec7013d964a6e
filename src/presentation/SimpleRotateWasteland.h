#pragma once
#include "platform/core/Component.h"

// Turns its object about the chosen own axes, each at its own rate (degrees per second).
// For positive speeds the X and Z turns run in the negative sense of their axes.
class SimpleRotateWasteland : public dh::Component {
 public:
  bool srotX = false;
  bool srotY = false;
  bool srotZ = false;
  float srotXSpeed = 50.0f;
  float srotYSpeed = 50.0f;
  float srotZSpeed = 50.0f;

  void OnFrame() override;
};
