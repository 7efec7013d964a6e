#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class NavigationWorld;

struct NavSurfaceDef {
  // Walkable rectangle (along the object's x and z), centred on the object, in world units.
  glm::vec2 size{100.0f, 100.0f};
  // Agent centres stay this far inside the rectangle's edges.
  float agentRadius = 0.5f;
  // Largest agent radius the crowd is tuned for (its neighbour grid and placement search).
  float maxAgentRadius = 1.5f;
  // Crowd capacity, allocated once: agents switched on beyond it are not placed.
  int maxAgents = 256;
  // How far outside the walkable area an agent may stand and still be placed on it.
  float placeDistance = 0.5f;
  // How far outside the walkable area a destination is still pulled onto it.
  float destinationDistance = 5.0f;
  // Height difference to the surface accepted for agents and destinations.
  float verticalTolerance = 2.0f;
};

// The ground that navigation agents walk on: a flat rectangle that follows its object's
// position and yaw (scale is ignored). When the object moves, agents keep their world
// positions; an agent left outside the rectangle is no longer on the surface. A scene has
// one active surface; a second one switched on waits (with a warning) until the first goes.
class NavSurface : public Component {
 public:
  explicit NavSurface(NavSurfaceDef def = {});
  ~NavSurface() override;

  const NavSurfaceDef& Def() const { return def_; }
  // The surface that agents are on now (enabled, active, first of the scene).
  bool IsActiveSurface() const;
  // Whether an agent standing at the world point `p` would be placed on this surface.
  bool Contains(glm::vec3 p) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  NavSurfaceDef def_;
  NavigationWorld* world_ = nullptr;
};

}  // namespace dh
