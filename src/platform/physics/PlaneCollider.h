#pragma once
#include "platform/physics/Collider.h"

namespace dh {

struct PlaneColliderDef {
  bool isTrigger = false;
};

// An endless ground plane through the object's origin, facing the object's +Y. Always
// static: it ignores any RigidBody above it.
class PlaneCollider : public Collider {
 public:
  explicit PlaneCollider(PlaneColliderDef def = {})
      : Collider(ShapeKind::Plane, Geometry{}, def.isTrigger, glm::vec3(0.0f)) {}
};

}  // namespace dh
