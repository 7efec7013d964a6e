#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace dh {

struct PolygonCollider2DDef {
  std::vector<glm::vec2> points;  // a simple polygon, either winding, convex or not
  glm::vec2 offset{0.0f};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;
};

// A filled polygon. The library only takes small convex pieces, so a concave or large outline
// is cut into triangles (or fans of up to eight vertices when convex) once, when it is set.
class PolygonCollider2D : public Collider2D {
 public:
  explicit PolygonCollider2D(PolygonCollider2DDef def = {});
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

  // Splits `outline` into convex pieces of at most kMaxPieceVertices vertices, laid end to
  // end in `pieces`; false (and nothing out) for fewer than three distinct points, no area
  // or a self-crossing outline.
  static bool Decompose(const std::vector<glm::vec2>& outline, std::vector<glm::vec2>& pieces,
                        std::vector<std::uint8_t>& pieceSizes);

 private:
  std::vector<glm::vec2> points_;
};

}  // namespace dh
