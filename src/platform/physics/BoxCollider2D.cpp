/*
 * Describes a box to the base collider as one polygon of four corners, replaced on each resize.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace dh {

namespace {
std::vector<glm::vec2> Corners(glm::vec2 size) {
  // A negative size gives the same box; (2, 1) reaches 1 and 0.5 from the centre.
  glm::vec2 h = glm::abs(size) * 0.5f;
  return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}
}  // namespace

BoxCollider2D::BoxCollider2D(BoxCollider2DDef def) : Collider2D(MaterialOf(def)), size_(def.size) {
  SetPolygons(Corners(size_), {4});
}

void BoxCollider2D::SetSize(glm::vec2 size) {
  size_ = size;
  SetPolygons(Corners(size_), {4});
}

}  // namespace dh
