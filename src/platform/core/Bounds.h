/*
 * An axis-aligned box whose faces count as inside; the default is the single point at the origin,
 * and min above max contains nothing.
 */
#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// An axis-aligned box in world units.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
};

}  // namespace dh
