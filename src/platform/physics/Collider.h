#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRecord;  // the library's shape and object, opaque outside the physics code
}

// Base of the 3D colliders. Dimensions and `center` are in the object's local units, so the
// object's scale applies to the shape. A collider belongs to the nearest RigidBody up its
// object's parents (this object first) and moves with it; without one it is static and
// follows its object whenever the object moves. A trigger reports OnTriggerEnter / Exit
// instead of pushing, and only meets colliders that have a body (kinematic counts). A collider
// takes part while it is enabled and its object is active; changes apply at the next step.
class Collider : public Component {
 public:
  enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Plane };

  ~Collider() override;

  ShapeKind Shape() const { return kind_; }
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  // The body it moves with; nullptr for a static collider.
  RigidBody* AttachedRigidBody() const;
  // The world box around the shape where the world has it now (around WorldCenter() while
  // it takes no part).
  Bounds WorldBounds() const;
  // The shape's centre in world space.
  glm::vec3 WorldCenter() const;
  // In the world at the moment.
  bool TakingPart() const { return inWorld_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Local dimensions before the object's scale; each kind reads its own fields.
  struct Geometry {
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, caps included
    int direction = 1;     // capsule axis: 0 X, 1 Y, 2 Z
  };
  Collider(ShapeKind kind, const Geometry& geometry, bool isTrigger, const glm::vec3& center);
  const Geometry& GetGeometry() const { return geometry_; }
  void SetGeometry(const Geometry& geometry);

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  void Queue();
  // The library's shape from the geometry, carrying the last scale.
  void BuildShape();
  // The shape's scaling for the object's scale (spheres and capsule ends stay round).
  glm::vec3 ScalingFor(const glm::vec3& objectScale) const;

  ShapeKind kind_;
  Geometry geometry_;
  bool isTrigger_;
  glm::vec3 center_;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::ColliderRecord> rec_;
  std::uint32_t id_ = 0;  // slot in the world's list of colliders
  bool queued_ = false;   // waits for the world's next sync
  bool reshape_ = false;  // dimensions changed
  bool inWorld_ = false;
  RigidBody* body_ = nullptr;      // the body whose shape it is part of, while attached
  bool ownObjectInWorld_ = false;  // a static collider, or a body's trigger, has its own object
  int layer_ = 0;                  // layer its own object was filtered with
  bool hears_ = false;             // what it was filtered with: PhysicsWorld::Impl::Hears
  std::uint64_t seenVersion_ = 0;  // transform version its placement was taken from
  std::uint32_t queryStamp_ = 0;   // last query that reported it
};

}  // namespace dh
