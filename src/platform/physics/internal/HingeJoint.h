#pragma once
#include "platform/physics/Joint.h"

namespace dh {

struct HingeJointDef {
  RigidBody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1, 0, 0};  // in this object's local axes
  bool useLimits = false;
  float minDeg = -45.0f;
  float maxDeg = 45.0f;
};

// Lets the bodies turn about one axis through the anchor (a knee, an elbow, a door).
class HingeJoint : public Joint {
 public:
  explicit HingeJoint(HingeJointDef def = {})
      : Joint(Setup{.kind = Kind::Hinge,
                    .connectedBody = def.connectedBody,
                    .anchor = def.anchor,
                    .axis = def.axis,
                    .useLimits = def.useLimits,
                    .minDeg = def.minDeg,
                    .maxDeg = def.maxDeg}) {}
};

}  // namespace dh
