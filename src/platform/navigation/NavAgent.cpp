/*
 * Forwards life-cycle events and requests to the scene's NavigationWorld, which keeps the crowd
 * and writes the private state that the getters read. OnCreate must run before OnEnable and
 * OnDisable, which use world_ unchecked; requests made earlier return false or do nothing.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"

namespace dh {

NavAgent::NavAgent(NavAgentDef def) : def_(def) {}

NavAgent::~NavAgent() {
  if (world_) world_->UnregisterAgent(*this);
}

void NavAgent::OnCreate() {
  world_ = &GetScene().System<NavigationWorld>();
  world_->RegisterAgent(*this);
}

void NavAgent::OnEnable() { world_->EnableAgent(*this); }

void NavAgent::OnDisable() { world_->DisableAgent(*this); }

bool NavAgent::SetDestination(glm::vec3 target) {
  return world_ && world_->SetDestination(*this, target);
}

glm::vec3 NavAgent::Destination() const {
  return hasDestination_ ? destination_ : GetTransform().Position();
}

void NavAgent::ResetPath() {
  if (world_) world_->ResetPath(*this);
}

// An agent that lost the surface may keep its destination, but with crowdIndex_ at -1 it has no
// path.
bool NavAgent::HasPath() const { return hasDestination_ && crowdIndex_ >= 0; }

bool NavAgent::PathPending() const { return world_ && world_->PathPending(*this); }

float NavAgent::RemainingDistance() const { return hasDestination_ ? remaining_ : 0.0f; }

bool NavAgent::IsOnNavMesh() { return world_ && world_->IsOnNavMesh(*this); }

bool NavAgent::Warp(glm::vec3 position) { return world_ && world_->Warp(*this, position); }

}  // namespace dh
