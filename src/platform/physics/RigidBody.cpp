/*
 * Ties a game object's rigid body to a Bullet body held in rec_, which exists from construction,
 * so velocities can be set before the body first takes part. Enabling, disabling and changes of
 * shape or kind are only queued and wait for the world's next sync, while mass, drag and gravity
 * reach the library's body through ApplyMaterial once it is in the world. Continuous pushes gather
 * in force_, torque_ and angularAcceleration_ for the next step; impulses change the velocity at
 * once. Pushes on a body in the world end in Activate, which brings a resting body back into the
 * step before waking it.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics3DInternal.h"

namespace dh {

using detail::FromBt;
using detail::ToBt;

namespace {

// Floor for a dynamic body's mass: the library takes zero mass as static, and AddForce divides by
// the mass.
constexpr float kMinMass = 1e-4f;

// A drag of d per second removes the same share of velocity as the library's damping of
// 1 - e^-d (it scales by (1 - damping)^dt).
float DampingOf(float drag) { return drag <= 0.0f ? 0.0f : 1.0f - std::exp(-drag); }

bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

detail::BodyRecord::BodyRecord() : body(1.0f, nullptr, &empty) {
  // Filled when a pooled body first takes part, which must not allocate mid-run.
  solids.reserve(4);
  triggers.reserve(2);
  joints.reserve(4);
}

RigidBody::RigidBody(RigidBodyDef def) : def_(def), rec_(std::make_unique<detail::BodyRecord>()) {
  // Leads from the library's object back to this one; the index tells what kind of object the
  // pointer names.
  rec_->body.setUserPointer(this);
  rec_->body.setUserIndex(detail::kBodyObject);
}

RigidBody::~RigidBody() {
  // A body that was ever enabled is known to the world, which then does the whole release.
  if (world_) {
    world_->GetImpl().Release(*this);
    return;
  }
  // Never took part, but joints elsewhere may still name it.
  while (!rec_->joints.empty()) {
    Joint* j = rec_->joints.back();
    // Popped before the call, so the list no longer names the joint while BodyGone runs, and each
    // pass shortens the loop.
    rec_->joints.pop_back();
    j->BodyGone(*this);
  }
}

void RigidBody::OnEnable() {
  // Registered once, at the first enable; later ones only queue the body for the sync.
  if (!world_) {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->GetImpl().Register(*this);
  }
  Queue(false);
}

void RigidBody::OnDisable() {
  if (!world_) return;
  auto& impl = world_->GetImpl();
  for (Collider* c : rec_->solids) impl.Forget(*c);
  for (Collider* c : rec_->triggers) impl.Forget(*c);
  // Without this, a body switched off and on again between two syncs would look as if it had never
  // left.
  leftSinceSync_ = true;
  Queue(false);
}

void RigidBody::Queue(bool reshape) {
  // A pending reshape survives later calls with false, and one asked for before the first enable
  // waits until there is a world.
  reshape_ = reshape_ || reshape;
  if (world_) world_->GetImpl().QueueBody(*this);
}

// Mass, flags, damping and gravity of the library's body from the definition. The shape
// must be in place (the inertia comes from it).
void RigidBody::ApplyMaterial() {
  btRigidBody& rb = rec_->body;
  if (def_.isKinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    // Zero mass marks a body static; kinematic ones must stay among the moving bodies.
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const float mass = std::max(def_.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (rec_->solids.empty())
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball's
    else
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // The library caches the inertia in world axes, so it has to be recomputed after the mass
  // changes.
  rb.updateInertiaTensor();
  // The default angular drag of 0.05 becomes a damping of about 0.0488.
  rb.setDamping(DampingOf(def_.drag), DampingOf(def_.angularDrag));
  rb.setAngularFactor(def_.freezeRotation ? 0.0f : 1.0f);
  rb.setSleepingThresholds(def_.sleepSpeed, def_.sleepAngularSpeed);
  const btVector3 gravity = world_ ? world_->GetImpl().world.getGravity() : btVector3(0, -9.81f, 0);
  // The flag keeps the library from putting the world's gravity back on the body. Gravity is
  // stored as a force, so it is set after the mass.
  if (def_.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(gravity);
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  if (def_.continuousDetection && !rec_->solids.empty()) {
    // Sweep once the body moves more than half its thinnest extent in a step.
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents of 0.1, 0.5 and 0.5 m start the sweep above 0.1 m of motion per step, with a
    // sphere of 0.09 m that stays within the thinnest side.
    const float thinnest = half[half.minAxis()];
    rb.setCcdMotionThreshold(thinnest);
    rb.setCcdSweptSphereRadius(0.9f * thinnest);
  } else {
    // A threshold of zero turns the sweep off.
    rb.setCcdMotionThreshold(0.0f);
  }
}

glm::vec3 RigidBody::Velocity() const { return FromBt(rec_->body.getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  rec_->body.setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake the body, so code may hold it still every frame and let it sleep.
  if (inWorld_ && !IsZero(velocity)) Activate();
}

glm::vec3 RigidBody::AngularVelocity() const { return FromBt(rec_->body.getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const glm::vec3& radPerSec) {
  rec_->body.setAngularVelocity(ToBt(radPerSec));
  if (inWorld_ && !IsZero(radPerSec)) Activate();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == def_.isKinematic) return;
  def_.isKinematic = kinematic;
  // Dynamic() answers for the new kind from here on, although the library's body changes only at
  // the sync.
  Queue(true);
}

void RigidBody::SetUseGravity(bool use) {
  def_.useGravity = use;
  if (inWorld_) ApplyMaterial();
}

void RigidBody::SetMass(float kg) {
  // Mass() returns this value as given; the floor of kMinMass applies only where the mass is used.
  def_.mass = kg;
  if (inWorld_) ApplyMaterial();
}

void RigidBody::SetDrag(float drag) {
  def_.drag = drag;
  if (inWorld_) ApplyMaterial();
}

void RigidBody::SetAngularDrag(float drag) {
  def_.angularDrag = drag;
  if (inWorld_) ApplyMaterial();
}

void RigidBody::SetFreezeRotation(bool freeze) {
  def_.freezeRotation = freeze;
  // The angular factor only stops new spin, so the spin it already has must be cleared here.
  if (freeze) rec_->body.setAngularVelocity(btVector3(0, 0, 0));
  if (inWorld_) ApplyMaterial();
}

void RigidBody::SetDetectCollisions(bool detect) {
  if (detect == def_.detectCollisions) return;
  def_.detectCollisions = detect;
  if (world_) {
    auto& impl = world_->GetImpl();
    for (Collider* c : rec_->solids) impl.Forget(*c);
    for (Collider* c : rec_->triggers) impl.Forget(*c);
  }
  Queue(true);
}

glm::vec3 RigidBody::Position() const {
  // Out of the world the library's body may lag behind the transform, so the transform answers.
  if (!inWorld_) return GetTransform().Position();
  return FromBt(rec_->body.getWorldTransform().getOrigin());
}

glm::quat RigidBody::Rotation() const {
  if (!inWorld_) return GetTransform().Rotation();
  return FromBt(rec_->body.getWorldTransform().getRotation());
}

void RigidBody::MovePosition(const glm::vec3& position) {
  // Only stored until the next step, so the last of several calls wins and Position() does not
  // change yet.
  moveTarget_ = position;
  moveQueued_ = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  rotateTarget_ = rotation;
  rotateQueued_ = true;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Dynamic()) return;
  btRigidBody& rb = rec_->body;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Turned into a force so that both modes share one sum: 2 m/s² on 3 kg adds 6 N.
      force_ += force * std::max(def_.mass, kMinMass);
      break;
    case ForceMode::Impulse:
      // An impulse of 10 on 2 kg adds 5 m/s immediately.
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force / std::max(def_.mass, kMinMass)));
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force));
      break;
  }
  if (inWorld_) Activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Dynamic() || def_.freezeRotation) return;
  btRigidBody& rb = rec_->body;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      // Kept apart from torque_, since turning it into a torque would need the inertia.
      angularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      // The inertia is only known once the body has its shape.
      if (inWorld_) rb.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque));
      break;
  }
  if (inWorld_) Activate();
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Dynamic()) return;
  const glm::vec3 com = Position();
  const float distance = glm::length(com - center);
  if (radius > 0.0f && distance >= radius) return;
  // Force 100 with radius 5 at distance 2 gives 100 * (1 - 0.4) = 60. Range and falloff use the
  // real centre; upwardsModifier changes only the direction. A radius of zero or less means full
  // strength at every distance.
  const float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
  glm::vec3 away = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  away = length > 1e-6f ? away / length : kUp;
  AddForce(away * strength, mode);
}

bool RigidBody::IsSleeping() const {
  if (!inWorld_) return true;
  if (def_.isKinematic) return false;
  return rec_->body.getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (!inWorld_ || def_.isKinematic) return;
  btRigidBody& rb = rec_->body;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (!inWorld_) return;
  world_->GetImpl().Wake(*this);
  // Forced, so that kinematic bodies are activated too; the plain call in Activate passes over
  // them.
  rec_->body.activate(true);
}

// Callers check inWorld_ first, as world_ is used here without a test.
void RigidBody::Activate() {
  world_->GetImpl().Wake(*this);
  rec_->body.activate();
}

}  // namespace dh
