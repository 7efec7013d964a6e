/*
 * Records each obstacle's pose when it is added and puts it back on the first frame after the
 * segment is switched on.
 */
#include "weapons/RoadObstacles.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "weapons/ObstacleHolder.h"

void RoadObstacles::Add(ObstacleHolder& obstacle) {
  obstacles_.push_back(&obstacle);
  const dh::Transform& t = obstacle.GetTransform();
  // Local, so the pose holds wherever the segment is laid next.
  placements_.push_back({t.LocalPosition(), t.LocalRotation()});
}

void RoadObstacles::OnEnable() { pending_ = true; }

void RoadObstacles::OnFrame() {
  if (!pending_) return;
  pending_ = false;
  RestoreAll();
}

void RoadObstacles::RestoreAll() {
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    ObstacleHolder& o = *obstacles_[i];
    // Comes first: it ends a pending DelayTurnOff, which would otherwise switch the restored
    // barrel off again.
    o.HardDisableMe();
    o.GetTransform().SetLocal(placements_[i].position, placements_[i].rotation);
    o.ActivateMesh();
    o.GetObject().SetActive(true);
    if (o.rb) {
      o.rb->SetVelocity(glm::vec3(0.0f));
      o.rb->SetAngularVelocity(glm::vec3(0.0f));
    }
  }
}
