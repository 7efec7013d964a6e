#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace dh {

struct EdgeCollider2DDef {
  std::vector<glm::vec2> points;  // an open chain, at least two points
  glm::vec2 offset{0.0f};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;
};

// A line through the points, solid from both sides; it has no area, so it adds no mass.
class EdgeCollider2D : public Collider2D {
 public:
  explicit EdgeCollider2D(EdgeCollider2DDef def = {});
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

 private:
  std::vector<glm::vec2> points_;
};

}  // namespace dh
