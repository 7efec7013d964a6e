#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/RaycastHit.h"

namespace dh {

class Collider;
class Scene;

// The scene's 3D physics world, reached through scene.System<PhysicsWorld>() (bodies and
// colliders create it on first use). Each fixed step it first applies what changed since the
// last one (objects switched on or off, transforms moved by game code, layers, forces), steps
// the world once by the fixed step, and writes moving bodies back to their transforms.
//
// Touches are read after the step and compared with the step before. DispatchEvents then
// delivers them, to the live components of each collider's object and of its body's object
// (when that is another one): OnTriggerEnter / OnTriggerExit when either collider is a
// trigger, OnContact in the first step two solid colliders touch (at least one of them on a
// dynamic body). Both colliders are checked again before every call, so a handler may switch
// either object off (or others on). An object switched off inside a trigger sends no exit;
// switched on again there, it enters again. Events are transient: the next step starts anew.
//
// Layers 0..31 collide with every layer until the scene says otherwise. A body's solid
// colliders use the body's layer; triggers and static colliders use their own object's.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Solid and trigger colliders of static objects, bodies and the trigger volumes on bodies
  // that a world takes part at once; past that, more are left out with an error.
  static constexpr unsigned kMaxObjects = 16384;

  int Order() const override { return 10; }
  void FixedStep(float dt) override;
  void DispatchEvents() override;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);  // (0, -9.81, 0) by default
  // Passes of the contact and joint solver per step (10 by default): fewer is cheaper and
  // softer, which falling bodies do not show.
  int SolverIterations() const;
  void SetSolverIterations(int iterations);

  void SetLayerCollision(int a, int b, bool collide);
  void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
  bool LayersCollide(int a, int b) const;
  // The layers that `layer` collides with, one bit each.
  std::uint32_t CollisionMask(int layer) const;

  // Fills `out` (cleared first) with every collider taking part that overlaps the sphere and
  // whose object's layer is in `layerMask`, each once; returns how many. Allocates nothing
  // once `out` has the capacity. Sees switches made since the last step, but not transforms
  // moved since then.
  int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                    std::uint32_t layerMask = ~0u, bool includeTriggers = true);
  // The nearest collider along the ray within `maxDistance`; false when there is none.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, std::uint32_t layerMask = ~0u, bool includeTriggers = false);
  // Every collider along the ray within `maxDistance`, nearest first, into `out` (cleared
  // first); returns how many. A collider is reported once, at its nearest point. Allocates
  // nothing once `out` has the capacity: hits past it are dropped, farthest first.
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::vector<RaycastHit>& out, std::uint32_t layerMask = ~0u,
                 bool includeTriggers = false);

  // Bodies and static colliders in the world at the moment.
  std::size_t BodiesTakingPart() const;
  std::size_t StaticCollidersTakingPart() const;
  // Bodies out of the step at rest (RigidBodyDef::restOutOfStep), among those taking part.
  std::size_t BodiesResting() const;

  struct Impl;

 private:
  friend class RigidBody;
  friend class Collider;
  friend class Joint;
  Impl& GetImpl() { return *impl_; }

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
