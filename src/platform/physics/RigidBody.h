#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/ForceMode.h"

namespace dh {

class PhysicsWorld;
namespace detail {
struct BodyRecord;  // the library's body, opaque outside the physics code
}

struct RigidBodyDef {
  float mass = 1.0f;  // kilograms
  // Moved only by its transform or MovePosition; pushes dynamic bodies, nothing pushes it.
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;  // per second, slows the velocity
  float angularDrag = 0.05f;
  // Off: the body still moves but meets nothing (no contacts, triggers or queries).
  bool detectCollisions = true;
  bool freezeRotation = false;
  // Sweeps a fast body (a projectile) so that it cannot pass through a thin collider in one step.
  bool continuousDetection = false;
  // It falls asleep once it, and all it touches, stayed below both speeds for the delay.
  float sleepSpeed = 0.8f;         // metres per second
  float sleepAngularSpeed = 1.0f;  // radians per second
  float sleepDelaySec = 2.0f;
  // Asleep, it leaves the step altogether (with the joints between such bodies) and stands as
  // fixed ground for what falls on it, until something awake touches it, game code moves or
  // pushes it, or it is switched off or reshaped; then it, and what its joints hold, wakes.
  // For many bodies that come to rest for good (a fallen body's bones): the step then costs
  // nothing for them. The first touch finds it fixed for that one step.
  bool restOutOfStep = false;
};

// A 3D body. The colliders on its object and on its children (up to the next RigidBody) move
// with it as one shape; its centre of mass is the object's origin. It takes part while it is
// enabled and its object is active; switched off, it leaves the world with its velocity
// cleared and comes back where its transform is. After each step a moving body writes its
// position and rotation to its transform; a transform moved by game code teleports it.
// Changes made between steps (kinematic switch, colliders added) apply at the next step.
class RigidBody : public Component {
 public:
  explicit RigidBody(RigidBodyDef def = {});
  ~RigidBody() override;

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const glm::vec3& radPerSec);

  bool IsKinematic() const { return def_.isKinematic; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return def_.useGravity; }
  void SetUseGravity(bool use);
  float Mass() const { return def_.mass; }
  void SetMass(float kg);
  float Drag() const { return def_.drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float drag);
  bool FreezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(bool freeze);
  bool DetectCollisions() const { return def_.detectCollisions; }
  // Switching it off forgets every touch silently (no exits); back on, touches begin anew.
  void SetDetectCollisions(bool detect);

  // Where the body is now (its transform's placement while it takes no part).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Moves the body there in the next step. A kinematic body travels, so it enters and pushes
  // what lies on the way; a dynamic one is placed there keeping its velocity.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes along the direction from `center` to the centre of mass (straight up when they
  // coincide), with strength `force` at the centre falling linearly to 0 at `radius`;
  // nothing at or beyond it. `upwardsModifier` moves the apparent centre down by that much,
  // which lifts what it throws.
  void AddExplosionForce(float force, const glm::vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Not moving and not simulated until something touches, pushes or wakes it. A body taking
  // no part counts as sleeping; a kinematic one never sleeps.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // In the world at the moment.
  bool TakingPart() const { return inWorld_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class Joint;

  bool Dynamic() const { return !def_.isKinematic; }
  // Before game code changes its motion: a resting body comes back into the step.
  void Activate();
  void Queue(bool reshape);
  void ApplyMaterial();

  RigidBodyDef def_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::BodyRecord> rec_;
  std::uint32_t id_ = 0;  // slot in the world's list of bodies
  bool queued_ = false;   // waits for the world's next sync
  bool reshape_ = false;  // colliders or their placement changed
  bool inWorld_ = false;
  bool leftSinceSync_ = false;       // switched off since the last sync: comes back at rest
  int layer_ = 0;                    // layer the world filters it with
  bool hears_ = false;               // what it was filtered with: PhysicsWorld::Impl::Hears
  int depth_ = 0;                    // number of ancestors: parents write their transforms first
  std::uint64_t syncedVersion_ = 0;  // transform version the body last matched
  bool moveQueued_ = false;
  bool rotateQueued_ = false;
  bool movedThisStep_ = false;
  glm::vec3 moveTarget_{0.0f};
  glm::quat rotateTarget_{1, 0, 0, 0};
  glm::vec3 force_{0.0f};  // for the next step
  glm::vec3 torque_{0.0f};
  glm::vec3 angularAcceleration_{0.0f};
};

}  // namespace dh
