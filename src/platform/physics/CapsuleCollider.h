/*
 * A capsule-shaped 3D collider whose dimensions live in the base class's geometry. Each setter
 * copies that geometry, changes one field and hands the whole back, so the other dimensions
 * survive.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace dh {

struct CapsuleColliderDef {
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than two radii
  int direction = 1;    // axis it lies along: 0 X, 1 Y, 2 Z
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(CapsuleColliderDef def = {})
      : Collider(ShapeKind::Capsule,
                 Geometry{.radius = def.radius, .height = def.height, .direction = def.direction},
                 def.isTrigger, def.center) {}

  float Radius() const { return GetGeometry().radius; }
  float Height() const { return GetGeometry().height; }
  int Direction() const { return GetGeometry().direction; }
  void SetRadius(float radius) {
    Geometry g = GetGeometry();
    g.radius = radius;
    SetGeometry(g);
  }
  // With radius 0.5, a height of 2 leaves a straight part 1 long, and a height of 1 or less leaves
  // a sphere.
  void SetHeight(float height) {
    Geometry g = GetGeometry();
    g.height = height;
    SetGeometry(g);
  }
  void SetDirection(int axis) {
    Geometry g = GetGeometry();
    g.direction = axis;
    SetGeometry(g);
  }
};

}  // namespace dh
