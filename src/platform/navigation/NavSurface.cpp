/*
 * Ties a walkable rectangle to the scene's NavigationWorld, which chooses the active surface, and
 * tests points against that rectangle. The destructor makes the world drop what it holds under
 * this object's address.
 */
#include "platform/navigation/NavSurface.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"

namespace dh {

NavSurface::NavSurface(NavSurfaceDef def) : def_(def) {}

NavSurface::~NavSurface() {
  if (world_) world_->ForgetSurface(*this);
}

void NavSurface::OnCreate() { world_ = &GetScene().System<NavigationWorld>(); }

void NavSurface::OnEnable() { world_->EnableSurface(*this); }

void NavSurface::OnDisable() { world_->DisableSurface(*this); }

bool NavSurface::IsActiveSurface() const { return world_ && world_->ActiveSurface() == this; }

bool NavSurface::Contains(glm::vec3 p) const {
  const Transform& t = GetTransform();
  const glm::vec3 f = t.Rotation() * kForward;
  const float yaw = std::atan2(f.x, f.z);
  const glm::vec3 d = p - t.Position();
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  // Turns the offset back by the yaw: at 90 degrees, world offset (1, 0, 0) becomes lx 0, lz 1.
  const float lx = c * d.x - s * d.z;
  const float lz = s * d.x + c * d.z;
  // With the defaults, 50 - 0.5 + 0.5 reaches 50 units from the centre.
  const float reachX = def_.size.x * 0.5f - def_.agentRadius + def_.placeDistance;
  const float reachZ = def_.size.y * 0.5f - def_.agentRadius + def_.placeDistance;
  return std::abs(lx) <= reachX && std::abs(lz) <= reachZ &&
         std::abs(d.y) <= def_.verticalTolerance;
}

}  // namespace dh
