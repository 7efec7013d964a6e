/*
 * Builds the Bullet shape for a 3D collider and tells the physics world when something about it
 * changes. The setters and enable hooks do not touch the simulation themselves: they store the new
 * state and queue the collider with the world. The world is looked up on the first enable and kept
 * from then on, so changes made before that are only stored.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics3DInternal.h"

namespace dh {

using detail::FromBt;
using detail::ToBt;

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;  // the library's default, kept inside the box

}  // namespace

Collider::Collider(ShapeKind kind, const Geometry& geometry, bool isTrigger,
                   const glm::vec3& center)
    : kind_(kind),
      geometry_(geometry),
      isTrigger_(isTrigger),
      center_(center),
      rec_(std::make_unique<detail::ColliderRecord>()) {
  BuildShape();
}

// world_ stays null until the first enable, so a collider that was never enabled has nothing to
// release.
Collider::~Collider() {
  if (world_) world_->GetImpl().Release(*this);
}

void Collider::OnEnable() {
  if (!world_) {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->GetImpl().Register(*this);
  }
  Queue();
}

void Collider::OnDisable() {
  if (!world_) return;
  world_->GetImpl().Forget(*this);
  Queue();
}

void Collider::Queue() {
  if (world_) world_->GetImpl().QueueCollider(*this);
}

// An unchanged value returns early, which keeps the touches under way from being forgotten for
// nothing.
void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // A touch that began as a contact must not end as a trigger exit.
  if (world_) world_->GetImpl().Forget(*this);
  Queue();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  Queue();
}

// Unlike the centre, which BuildShape does not use, new dimensions need a new shape, hence the
// flag.
void Collider::SetGeometry(const Geometry& geometry) {
  geometry_ = geometry;
  reshape_ = true;
  Queue();
}

void Collider::BuildShape() {
  const Geometry& g = geometry_;
  switch (kind_) {
    case ShapeKind::Box: {
      // Negative sizes count as positive and flat ones get a sliver: size (2, 0, 4) gives half
      // extents (1, 0.0001, 2).
      btVector3 half = ToBt(glm::max(glm::abs(g.size) * 0.5f, glm::vec3(kMinExtent)));
      auto box = std::make_unique<btBoxShape>(half);
      // Small boxes would turn inside out around the default margin.
      box->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
      rec_->shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      rec_->shape = std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
      break;
    case ShapeKind::Capsule: {
      float r = std::max(g.radius, kMinExtent);
      // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1, and a
      // height below the diameter gives 0, a ball.
      float h = std::max(g.height - 2.0f * r, 0.0f);
      if (g.direction == 0)
        rec_->shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (g.direction == 2)
        rec_->shape = std::make_unique<btCapsuleShapeZ>(r, h);
      else
        rec_->shape = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case ShapeKind::Plane:
      rec_->shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
      break;
  }
  rec_->shape->setLocalScaling(ToBt(ScalingFor(rec_->scale)));
}

glm::vec3 Collider::ScalingFor(const glm::vec3& objectScale) const {
  glm::vec3 s = glm::max(glm::abs(objectScale), glm::vec3(kMinExtent));
  switch (kind_) {
    case ShapeKind::Box:
      return s;
    case ShapeKind::Sphere:
      return glm::vec3(std::max({s.x, s.y, s.z}));
    case ShapeKind::Capsule: {
      const int axis = std::clamp(geometry_.direction, 0, 2);
      // The two axes across the capsule share the larger scale: direction 1 with scale (2, 3, 1)
      // gives (2, 3, 2).
      const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      glm::vec3 out(radial);
      out[axis] = s[axis];
      return out;
    }
    case ShapeKind::Plane:
      break;
  }
  return glm::vec3(1.0f);
}

RigidBody* Collider::AttachedRigidBody() const {
  if (body_) return body_;
  if (kind_ == ShapeKind::Plane) return nullptr;
  return GetObject().GetInParent<RigidBody>();
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center_); }

// Reads the placement held by the simulation, so a transform changed since then does not show yet.
Bounds Collider::WorldBounds() const {
  btTransform placement;
  if (ownObjectInWorld_)
    placement = rec_->object.getWorldTransform();
  else if (body_ && inWorld_)
    placement = body_->rec_->body.getWorldTransform() * rec_->local;
  else
    return Bounds{WorldCenter(), WorldCenter()};
  btVector3 lo, hi;
  rec_->shape->getAabb(placement, lo, hi);
  return Bounds{FromBt(lo), FromBt(hi)};
}

}  // namespace dh
