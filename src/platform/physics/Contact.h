#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

class Collider;
class RigidBody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points from the other collider toward the one receiving the contact.
  glm::vec3 normal{0.0f};
  // Negative while the shapes overlap.
  float separation = 0.0f;
};

// One new touch between two solid colliders, as OnContact receives it on each side. Valid
// only during the call.
struct Contact {
  static constexpr int kMaxPoints = 4;

  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiving side's collider
  RigidBody* rigidbody = nullptr;    // the other collider's body, or nullptr when it is static
  ContactPoint points[kMaxPoints]{};
  int pointCount = 0;
  // This side's velocity minus the other's, just before the step in which they met.
  glm::vec3 relativeVelocity{0.0f};

  const ContactPoint& GetContact(int i) const { return points[i]; }
};

}  // namespace dh
