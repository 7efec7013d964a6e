#pragma once
#include <algorithm>

#include "platform/core/MathUtil.h"

namespace dh {

// An axis-aligned rectangle, y up: `min` is the bottom-left corner.
struct UIRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  // Empty (zero size) when the two do not overlap.
  UIRect Intersect(const UIRect& o) const {
    glm::vec2 lo = glm::max(min, o.min);
    glm::vec2 hi = glm::min(Max(), o.Max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
  }
  static UIRect FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo, hi - lo}; }
};

}  // namespace dh
