#pragma once
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneSystem.h"

namespace dh {

class Scene;
class NavSurface;
class NavAgent;

// The scene's navigation: one navigation mesh and crowd per NavSurface, of which the first
// enabled one is active. Once a frame (step 7) it moves the crowd, pushes overlapping
// agents apart along the surface (the crowd alone lets agents that head for one point end
// on top of each other), then writes positions and yaw to the agents' objects. Agents
// moved by game code since the last update are teleported first. Switching agents on and
// off reuses preallocated crowd slots, so pooled agents cost no allocation.
class NavigationWorld : public SceneSystem {
 public:
  explicit NavigationWorld(Scene& scene);
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Before the animators, which may read agent velocities.
  int Order() const override { return 10; }
  void Advance(float dt) override;

  NavSurface* ActiveSurface() const { return active_; }
  // Agents currently on the active surface.
  int AgentsOnSurface() const;

 private:
  friend class NavSurface;
  friend class NavAgent;
  struct Impl;
  struct SurfaceNav;

  // --- called by NavSurface ---
  void EnableSurface(NavSurface& surface);
  void DisableSurface(NavSurface& surface);
  void ForgetSurface(NavSurface& surface);

  // --- called by NavAgent ---
  void RegisterAgent(NavAgent& agent);
  void UnregisterAgent(NavAgent& agent);
  void EnableAgent(NavAgent& agent);
  void DisableAgent(NavAgent& agent);
  bool SetDestination(NavAgent& agent, glm::vec3 target);
  void ResetPath(NavAgent& agent);
  bool Warp(NavAgent& agent, glm::vec3 position);
  bool PathPending(const NavAgent& agent) const;
  bool IsOnNavMesh(NavAgent& agent);
  // Picks up a move of the active surface's object (re-placing every agent).
  void SyncSurface();
  // Picks up a move of the agent's object by game code (re-placing the agent there).
  void SyncAgent(NavAgent& agent);

  // --- internals ---
  SurfaceNav* Nav(const NavSurface& surface) const;
  void Activate(NavSurface* surface);
  void PlaceAll();
  void UnplaceAll();
  // Puts the agent into the crowd where its object stands (false: off the surface).
  bool Place(NavAgent& agent);
  void Unplace(NavAgent& agent);
  void RequestDestination(NavAgent& agent);
  void PrepareAgents();
  void SeparateAgents();
  void WriteAgents(float dt);

  std::unique_ptr<Impl> impl_;
  NavSurface* active_ = nullptr;
  std::vector<NavSurface*> enabledSurfaces_;
  std::vector<NavAgent*> agents_;   // every agent of the scene
  std::vector<NavAgent*> enabled_;  // those enabled and active, on the surface or not
};

}  // namespace dh
