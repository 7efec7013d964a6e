#pragma once
#include "platform/physics/Joint.h"

namespace dh {

struct FixedJointDef {
  RigidBody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};
};

// Holds the two bodies in the placement they had when the joint first took part.
class FixedJoint : public Joint {
 public:
  explicit FixedJoint(FixedJointDef def = {})
      : Joint(
            Setup{.kind = Kind::Fixed, .connectedBody = def.connectedBody, .anchor = def.anchor}) {}
};

}  // namespace dh
