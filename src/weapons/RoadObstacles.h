#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

class ObstacleHolder;

// The crates and barrels of one road segment. The road is a ring of segments re-laid ahead of
// the car, so each time its segment comes back on, every obstacle stands where it first stood:
// exploded barrels return, knocked crates are set back.
class RoadObstacles : public dh::Component {
 public:
  void Add(ObstacleHolder& obstacle);
  const std::vector<ObstacleHolder*>& Obstacles() const { return obstacles_; }
  // Puts every obstacle back now.
  void RestoreAll();

  void OnEnable() override;
  void OnFrame() override;

 private:
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
  };
  std::vector<ObstacleHolder*> obstacles_;
  std::vector<Placement> placements_;
  // Switching objects while the segment is being switched on is not safe: the frame after.
  bool pending_ = false;
};
