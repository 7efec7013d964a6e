#pragma once
#include "platform/physics/Collider2D.h"

namespace dh {

struct BoxCollider2DDef {
  glm::vec2 size{1.0f};
  glm::vec2 offset{0.0f};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;
};

// An axis-aligned box in the object's local frame, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  explicit BoxCollider2D(BoxCollider2DDef def = {});
  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size);

 private:
  glm::vec2 size_;
};

}  // namespace dh
