/*
 * Turns a joint's setup into a Bullet constraint and keeps the ties between the joint and its
 * bodies. Enabling and disabling only queue the joint; PhysicsWorld decides afterwards whether the
 * constraint takes part, and calls Build the first time it must. Build stores the two frames from
 * which the anchor queries answer while the constraint exists. BodyGone ends this for good when
 * either body is destroyed.
 */
#include "platform/physics/Joint.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics3DInternal.h"

namespace dh {

using detail::FromBt;
using detail::ToBt;

namespace {

// Expects a unit vector. X serves unless v lies within about 26 degrees of it, where the cross
// product would shrink toward zero; (1, 0, 0) is crossed with Y and gives (0, 0, 1).
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

btMatrix3x3 FromColumns(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z) {
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

}  // namespace

Joint::Joint(const Setup& setup)
    : setup_(setup),
      connected_(setup.connectedBody),
      rec_(std::make_unique<detail::JointRecord>()) {}

Joint::~Joint() {
  if (world_) {
    world_->GetImpl().Release(*this);
    return;
  }
  // Never took part: only the bodies' lists know it.
  for (RigidBody* b : {own_, connected_})
    if (b) std::erase(b->rec_->joints, this);
}

void Joint::OnEnable() {
  if (!world_) {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->GetImpl().Register(*this);
  }
  Queue();
}

void Joint::OnDisable() { Queue(); }

void Joint::Queue() {
  if (world_) world_->GetImpl().QueueJoint(*this);
}

glm::vec3 Joint::WorldAnchor() const {
  if (!own_ || !rec_->constraint) return GetTransform().TransformPoint(setup_.anchor);
  return FromBt((own_->rec_->body.getWorldTransform() * rec_->frameA).getOrigin());
}

glm::vec3 Joint::ConnectedWorldAnchor() const {
  if (!rec_->constraint) return WorldAnchor();
  // With no connected body, frameB was stored in world space, so its origin is already the answer.
  if (!connected_) return FromBt(rec_->frameB.getOrigin());
  return FromBt((connected_->rec_->body.getWorldTransform() * rec_->frameB).getOrigin());
}

void Joint::Build() {
  btRigidBody& a = own_->rec_->body;
  const glm::vec3 axis = UnitOr(setup_.axis, glm::vec3(1, 0, 0));
  btMatrix3x3 basis = btMatrix3x3::getIdentity();
  if (setup_.kind == Kind::Hinge) {
    // The library turns a hinge about the frame's Z.
    const glm::vec3 x = AnyPerpendicular(axis);
    basis = FromColumns(x, glm::cross(axis, x), axis);
  } else if (setup_.kind == Kind::Character) {
    // Twist about the frame's X; the first swing limit about its Z.
    glm::vec3 z = setup_.swingAxis - axis * glm::dot(setup_.swingAxis, axis);
    // Only the part of swingAxis at right angles to the twist axis counts: twist X with swing (1,
    // 1, 0) gives z = (0, 1, 0). Parallel axes leave nothing, hence the fallback.
    z = UnitOr(z, AnyPerpendicular(axis));
    basis = FromColumns(axis, glm::cross(z, axis), z);
  }
  // The body's transform has no scale, so the anchor takes it here: (0, 1, 0) under a scale of 2
  // lies 2 units out.
  const btTransform frameA(basis, ToBt(setup_.anchor * GetTransform().LossyScale()));
  const btTransform inWorld = a.getWorldTransform() * frameA;
  btRigidBody* b = connected_ ? &connected_->rec_->body : nullptr;
  const btTransform frameB = b ? b->getWorldTransform().inverse() * inWorld : inWorld;

  switch (setup_.kind) {
    case Kind::Fixed:
      rec_->constraint = std::make_unique<btFixedConstraint>(
          a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB);
      break;
    case Kind::Hinge: {
      auto hinge = b ? std::make_unique<btHingeConstraint>(a, *b, frameA, frameB)
                     : std::make_unique<btHingeConstraint>(a, frameA);
      if (setup_.useLimits)
        hinge->setLimit(glm::radians(setup_.minDeg), glm::radians(setup_.maxDeg));
      rec_->constraint = std::move(hinge);
      break;
    }
    case Kind::Character: {
      auto cone = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                    : std::make_unique<btConeTwistConstraint>(a, frameA);
      cone->setLimit(glm::radians(setup_.swing1Deg), glm::radians(setup_.swing2Deg),
                     glm::radians(setup_.twistDeg));
      rec_->constraint = std::move(cone);
      break;
    }
  }
  rec_->frameA = frameA;
  rec_->frameB = frameB;
}

void Joint::BodyGone(RigidBody& body) {
  if (world_)
    world_->GetImpl().DropConstraint(*this);
  else
    rec_->constraint.reset();
  if (own_ == &body) own_ = nullptr;
  if (connected_ == &body) connected_ = nullptr;
  for (RigidBody* other : {own_, connected_})
    if (other) std::erase(other->rec_->joints, this);
  // Cleared even when the other body went: with connected_ null, the joint would otherwise look
  // like one tied to the world.
  own_ = nullptr;
  broken_ = true;
}

}  // namespace dh
