/*
 * Keeps the unscaled radius and passes it to the base collider, which builds the circle.
 */
#include "platform/physics/CircleCollider2D.h"

namespace dh {

CircleCollider2D::CircleCollider2D(CircleCollider2DDef def)
    : Collider2D(MaterialOf(def)), radius_(def.radius) {
  SetCircle(radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  SetCircle(radius);
}

}  // namespace dh
