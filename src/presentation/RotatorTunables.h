#pragma once
#include <tuple>

#include <glm/vec3.hpp>

#include "game/TunableField.h"

// What a turning prop of decor.json sets on its constant turn (Rotator inherits it).
struct RotatorTunables {
  glm::vec3 rotationDirection;  // degrees per second about the object's own axes

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::Optional("rotationDirection", &RotatorTunables::rotationDirection, -kAny, kAny,
                        glm::vec3(0.0f, 100.0f, 0.0f)),
  };
  RotatorTunables() { tunable::SetDefaults(*this); }
};
