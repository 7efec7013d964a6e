#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Transform;
}

// The rest pose of a ragdoll: every bone's local placement as it was when the zombie was
// made, put back when the zombie stands up again.
class RestoreTransforms : public dh::Component {
 public:
  std::vector<dh::Transform*> _transforms;
  std::vector<glm::vec3> _positions;
  std::vector<glm::quat> _rotations;

  void OnCreate() override;
  void RestoreBones();

 private:
  void Record(dh::Transform& t);
};
