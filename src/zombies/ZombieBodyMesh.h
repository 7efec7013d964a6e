#pragma once
#include <string>

#include "platform/core/MathUtil.h"

// An alternative zombie body: the colours of its parts and its proportions.
struct ZombieBodyMesh {
  std::string name;
  glm::vec3 skin{0.5f, 0.7f, 0.4f};
  glm::vec3 shirt{0.4f};
  glm::vec3 pants{0.2f};
  float height = 1.0f;
  float girth = 1.0f;
};
