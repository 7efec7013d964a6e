#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

class Collider;
class RigidBody;

// The nearest collider a PhysicsWorld::Raycast met.
struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's body, or nullptr when it is static
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace dh
