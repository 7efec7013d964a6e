#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "zombies/CircleArrangeTunables.h"

namespace dh {
class SceneObject;
}

// Lays marker points out in rings on the ground around the first point, then shows up to
// four prepared groups of objects on those points, one group every 3 seconds. The i-th
// object of every group stands on the i-th point. Its rings' radius and spacing are the
// tunables it inherits.
class CircleArrange : public dh::Component, public CircleArrangeTunables {
 public:
  static constexpr float kWaveDelaySec = 3.0f;

  glm::vec3 circleCenter{0.0f};
  std::vector<dh::SceneObject*> points;
  std::vector<dh::SceneObject*> Wave1, Wave2, Wave3, Wave4;
  // What runs the groups' timer: the ring stands on a road segment that is switched off and
  // on each time it is re-laid, which would end a routine of its own. Null: the ring itself.
  dh::Component* routineHost = nullptr;

  void ArrangePointsInCircle(const std::vector<dh::SceneObject*>& list);

  void OnStart() override;

 private:
  dh::Routine SpawnWaves();
  void ShowWave(const std::vector<dh::SceneObject*>& wave);
};
