#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class NavigationWorld;

struct NavAgentDef {
  float speed = 3.5f;           // top speed, units per second
  float angularSpeed = 120.0f;  // turning rate of the object, degrees per second
  float acceleration = 8.0f;    // units per second squared, speeding up and braking
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool updateRotation = true;  // the agent turns its object to face where it walks (yaw only)
  bool autoBraking = true;     // slow down ahead of the stopping distance instead of coasting past
};

// Moves its object over the scene's NavSurface as a member of the crowd. The agent owns its
// object's position while it is on the surface (and its yaw while updateRotation is set);
// moving the object from game code teleports the agent there. A disabled agent (component
// flag or object switched off) leaves the crowd, forgets its destination and moves nothing.
// Positions and rotations are written once a frame, after the tweens.
class NavAgent : public Component {
 public:
  explicit NavAgent(NavAgentDef def = {});
  ~NavAgent() override;

  float Speed() const { return def_.speed; }
  void SetSpeed(float speed) { def_.speed = speed; }
  float AngularSpeed() const { return def_.angularSpeed; }
  void SetAngularSpeed(float degreesPerSec) { def_.angularSpeed = degreesPerSec; }
  float Acceleration() const { return def_.acceleration; }
  void SetAcceleration(float acceleration) { def_.acceleration = acceleration; }
  float StoppingDistance() const { return def_.stoppingDistance; }
  void SetStoppingDistance(float distance) { def_.stoppingDistance = distance; }
  bool UpdateRotation() const { return def_.updateRotation; }
  void SetUpdateRotation(bool update) { def_.updateRotation = update; }
  bool AutoBraking() const { return def_.autoBraking; }
  void SetAutoBraking(bool braking) { def_.autoBraking = braking; }
  float Radius() const { return def_.radius; }
  float Height() const { return def_.height; }
  // A stopped agent brakes and stands but keeps its destination.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }

  // Walks to the point of the surface nearest `target`. False when the agent is not on the
  // surface or the target is too far from it; the previous destination is then kept.
  bool SetDestination(glm::vec3 target);
  // The point the agent is walking to, on the surface (its position when it has none).
  glm::vec3 Destination() const;
  // Forgets the destination; the agent brakes to a stop.
  void ResetPath();
  bool HasPath() const;
  // A destination was set and the path to it is computed at the next navigation update.
  bool PathPending() const;
  // Length of the straight path through the corridor's corners to the destination, as of
  // the last navigation update (0 without a destination).
  float RemainingDistance() const;
  // On the active surface (placed where its object stands now).
  bool IsOnNavMesh();
  // Teleports the agent (and its object) to the surface point nearest `position`; keeps the
  // destination. False, and the object stays where it is, when that is off the surface.
  bool Warp(glm::vec3 position);
  // World velocity as of the last navigation update.
  glm::vec3 Velocity() const { return velocity_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;

  NavAgentDef def_;
  NavigationWorld* world_ = nullptr;
  bool stopped_ = false;
  // --- kept by NavigationWorld ---
  int crowdIndex_ = -1;    // slot in the active surface's crowd, -1 when not on it
  int enabledIndex_ = -1;  // place in the world's list of enabled agents
  bool hasDestination_ = false;
  glm::vec3 destination_{0.0f};  // world point, on the surface
  float remaining_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  float yawDeg_ = 0.0f;
  glm::vec3 knownPosition_{0.0f};  // where the object stood at the last update
  std::uint64_t seenVersion_ = 0;  // the object's WorldVersion after that
};

}  // namespace dh
