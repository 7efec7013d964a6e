#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "presentation/RotatorTunables.h"

// Turns its object at a constant rate (rotationDirection, of the tunables it inherits).
class Rotator : public dh::Component, public RotatorTunables {
 public:
  void OnFrame() override;
};
