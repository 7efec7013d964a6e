#pragma once
#include "platform/physics/Collider2D.h"

namespace dh {

struct CircleCollider2DDef {
  float radius = 0.5f;
  glm::vec2 offset{0.0f};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;
};

// A circle; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
 public:
  explicit CircleCollider2D(CircleCollider2DDef def = {});
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_;
};

}  // namespace dh
