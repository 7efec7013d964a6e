#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneSystem.h"

namespace dh {

class Scene;
class Collider2D;

// The scene's 2D physics world, reached through scene.System<Physics2DWorld>() (bodies and
// colliders create it on first use). Each fixed step it first catches up with transforms that
// game code moved, steps the world (8 velocity and 3 position iterations), and writes moving
// bodies back to their transforms. Touches that begin or end during the step are kept and
// delivered in DispatchEvents, after the step: OnTriggerEnter2D / OnTriggerExit2D when either
// collider is a trigger, OnContact2D when two solid colliders start touching, to the live
// components of both colliders' objects. Both colliders are checked again after every call
// (still switched on, on a body still simulated), so a handler may switch either object off,
// or others on. An object switched off inside a trigger sends no exit; switched on again
// there, it enters again. Events are transient: the next step starts with none.
class Physics2DWorld : public SceneSystem {
 public:
  explicit Physics2DWorld(Scene& scene);
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  int Order() const override { return 20; }
  void FixedStep(float dt) override;
  void DispatchEvents() override;

  glm::vec2 Gravity() const;
  void SetGravity(glm::vec2 gravity);  // (0, -9.81) by default
  // Bodies and static colliders taking part at the moment.
  std::size_t BodiesTakingPart() const;
  std::size_t StaticCollidersTakingPart() const;

  struct Impl;

 private:
  friend class RigidBody2D;
  friend class Collider2D;
  Impl& GetImpl() { return *impl_; }
  static bool TakesPart(const Collider2D& c, std::uint32_t generation);

  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
