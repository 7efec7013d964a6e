/*
 * A box-shaped 3D collider that keeps its size in the base class's geometry, so resizing copies
 * that geometry, changes one field and hands it back through SetGeometry.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace dh {

struct BoxColliderDef {
  glm::vec3 size{1.0f};  // full edge lengths, local units
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(BoxColliderDef def = {})
      : Collider(ShapeKind::Box, Geometry{.size = def.size}, def.isTrigger, def.center) {}

  const glm::vec3& Size() const { return GetGeometry().size; }
  void SetSize(const glm::vec3& size) {
    Geometry g = GetGeometry();
    g.size = size;
    SetGeometry(g);
  }
};

}  // namespace dh
