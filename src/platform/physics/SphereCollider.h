#pragma once
#include "platform/physics/Collider.h"

namespace dh {

struct SphereColliderDef {
  float radius = 0.5f;  // local units; the largest axis of the object's scale applies
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(SphereColliderDef def = {})
      : Collider(ShapeKind::Sphere, Geometry{.radius = def.radius}, def.isTrigger, def.center) {}

  float Radius() const { return GetGeometry().radius; }
  void SetRadius(float radius) {
    Geometry g = GetGeometry();
    g.radius = radius;
    SetGeometry(g);
  }
};

}  // namespace dh
