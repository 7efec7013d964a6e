#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class Collider2D;
class Physics2DWorld;
namespace detail {
struct Body2D;  // the library's body, opaque outside the physics code
}

enum class BodyType2D { Dynamic, Kinematic, Static };

// Force: pushes during the next step (scaled by the step). Impulse: changes the velocity now.
enum class ForceMode2D { Force, Impulse };

struct RigidBody2DDef {
  BodyType2D type = BodyType2D::Dynamic;
  // Kilograms; 0 or less lets the colliders' density decide.
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  bool fixedRotation = false;
  // Off: the body keeps its state but takes no part in the world.
  bool simulated = true;
  // Continuous collision against other moving bodies, for small fast balls.
  bool bullet = false;
};

// A 2D body in the XY plane of its object (z is kept, rotation is about Z). Colliders on this
// object and on its children (up to the next body) move with it, placed where they are
// relative to it when they are switched on. It takes part while its object is active, the
// component enabled and the body simulated; switched on, it starts at its transform's
// position, awake. After each step a moving body writes its position (and, unless its rotation
// is fixed, its rotation) to the transform; a transform moved by game code teleports the body,
// keeping its velocity; a change of scale reshapes its colliders.
class RigidBody2D : public Component {
 public:
  explicit RigidBody2D(RigidBody2DDef def = {});
  ~RigidBody2D() override;

  BodyType2D Type() const { return def_.type; }
  void SetType(BodyType2D type);

  glm::vec2 Velocity() const;
  void SetVelocity(glm::vec2 velocity);
  // Length of the velocity.
  float Speed() const;
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degPerSec);
  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

  float GravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float Mass() const;
  void SetMass(float kg);
  float LinearDamping() const { return def_.linearDamping; }
  void SetLinearDamping(float damping);
  bool FixedRotation() const { return def_.fixedRotation; }
  void SetFixedRotation(bool fixed);

  bool Simulated() const { return def_.simulated; }
  void SetSimulated(bool simulated);
  // Taking part and not asleep.
  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  // World x, y of the body's origin.
  glm::vec2 Position() const;
  // Degrees about Z, counter-clockwise.
  float Rotation() const;
  // Moves the body to `position` during the next step, pushing what lies in the way; its own
  // velocity is given back afterwards.
  void MovePosition(glm::vec2 position);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider2D;
  friend class Physics2DWorld;

  void EnsureBody();
  void RefreshTakingPart();
  void QueueRetire();
  void Retire();
  void PlaceAtTransform();
  void ApplyMass();
  void BeforeStep(float dt);
  void AfterStep();
  void SyncFromTransform();
  void RebuildColliders();

  RigidBody2DDef def_;
  Physics2DWorld* world_ = nullptr;
  detail::Body2D* body_ = nullptr;
  Collider2D* colliders_ = nullptr;  // intrusive list through Collider2D::nextOnBody_
  int liveIndex_ = -1;               // slot in the world's list of bodies taking part
  std::uint64_t syncedVersion_ = 0;  // transform version the body last matched
  float syncedZ_ = 0.0f;
  glm::vec2 syncedScale_{1.0f};
  bool awakeBeforeStep_ = false;
  bool moveQueued_ = false;
  glm::vec2 moveTarget_{0.0f};
  glm::vec2 velocityBeforeMove_{0.0f};
  // A body out of the world with no collider gives its library body back (the library walks
  // every body it holds each step, a pool's switched-off ones included) and keeps its motion
  // here for when it comes back.
  bool retirePending_ = false;
  bool retired_ = false;
  glm::vec2 retiredVelocity_{0.0f};
  float retiredAngularVelocity_ = 0.0f;  // radians per second
  float retiredMass_ = 0.0f;
};

}  // namespace dh
