#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct JointRecord;  // the library's constraint, opaque outside the physics code
}

// Base of the joints: ties the RigidBody on this object to `connectedBody` (or to a fixed
// point in the world when there is none) at `anchor`, a point in this object's local units.
// The pose in which both bodies first take part together is the joint's rest pose; bodies
// joined do not collide with each other. The joint works while it is enabled, its object is
// active and both bodies take part. A connected body that is destroyed breaks the joint.
class Joint : public Component {
 public:
  ~Joint() override;

  RigidBody* ConnectedBody() const { return connected_; }
  const glm::vec3& Anchor() const { return setup_.anchor; }
  // The anchor in world space, on this body and on the connected one (they drift apart a
  // little while the joint strains).
  glm::vec3 WorldAnchor() const;
  glm::vec3 ConnectedWorldAnchor() const;
  // Holding the bodies together at the moment.
  bool TakingPart() const { return inWorld_; }
  bool Broken() const { return broken_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  enum class Kind : std::uint8_t { Fixed, Hinge, Character };
  struct Setup {
    Kind kind = Kind::Fixed;
    RigidBody* connectedBody = nullptr;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1, 0, 0};       // hinge axis, or the twist axis of a character joint
    glm::vec3 swingAxis{0, 1, 0};  // character joint: the axis of the first swing limit
    bool useLimits = false;        // hinge
    float minDeg = 0.0f;           // hinge: angle limits about the axis
    float maxDeg = 0.0f;
    float twistDeg = 0.0f;   // character: twist either way about the axis
    float swing1Deg = 0.0f;  // character: swing about swingAxis
    float swing2Deg = 0.0f;  // character: swing about the third axis
  };
  explicit Joint(const Setup& setup);

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  void Queue();
  // Builds the constraint from the bodies' placement now (both take part).
  void Build();
  // `body` is being destroyed: the joint lets go of it for good.
  void BodyGone(RigidBody& body);

  Setup setup_;
  RigidBody* connected_;
  RigidBody* own_ = nullptr;  // the body the constraint was built on
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::JointRecord> rec_;
  std::uint32_t id_ = 0;
  bool queued_ = false;
  bool inWorld_ = false;
  bool broken_ = false;
};

}  // namespace dh
