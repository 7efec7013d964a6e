/*
 * Keeps an open chain of points and passes it to the base collider as segments; a chain that is
 * too short is logged, yet still stored and passed on.
 */
#include "platform/physics/internal/EdgeCollider2D.h"

#include "platform/core/Log.h"

namespace dh {

EdgeCollider2D::EdgeCollider2D(EdgeCollider2DDef def) : Collider2D(MaterialOf(def)) {
  SetPoints(std::move(def.points));
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
  if (points.size() < 2)
    Log::Error("physics2d", "EdgeCollider2D needs at least two points; it has no shape");
  points_ = std::move(points);
  SetSegments(points_);
}

}  // namespace dh
