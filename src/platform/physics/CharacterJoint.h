#pragma once
#include "platform/physics/Joint.h"

namespace dh {

struct CharacterJointDef {
  RigidBody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1, 0, 0};       // twist axis, in this object's local axes
  glm::vec3 swingAxis{0, 1, 0};  // axis of the first swing limit
  float twistLimitDeg = 20.0f;   // either way about `axis`
  float swing1LimitDeg = 40.0f;
  float swing2LimitDeg = 40.0f;
};

// A ball joint whose swing stays inside a cone and whose twist is limited: shoulders, hips
// and necks of a ragdoll.
class CharacterJoint : public Joint {
 public:
  explicit CharacterJoint(CharacterJointDef def = {})
      : Joint(Setup{.kind = Kind::Character,
                    .connectedBody = def.connectedBody,
                    .anchor = def.anchor,
                    .axis = def.axis,
                    .swingAxis = def.swingAxis,
                    .twistDeg = def.twistLimitDeg,
                    .swing1Deg = def.swing1LimitDeg,
                    .swing2Deg = def.swing2LimitDeg}) {}
};

}  // namespace dh
