#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

// Turns its object at a constant rate (degrees per second about its own axes).
class Rotator : public dh::Component {
 public:
  glm::vec3 rotationDirection{0.0f, 100.0f, 0.0f};

  void OnFrame() override;
};
