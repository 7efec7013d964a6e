/*
 * Derives world placement from local position, rotation and scale by climbing the parent chain.
 * The local setters end in MarkDirty, which flags the subtree, and LocalToWorld rebuilds a flagged
 * matrix when it is next read. The world setters convert into the parent's space, then go through
 * the local ones.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace dh {
namespace {
// Shared by all transforms, so each change gets a number no earlier change had.
std::uint64_t g_versionCounter = 1;
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
  // Bumped ahead of the early return, so a change to an already dirty node still shows in its
  // version.
  version_ = ++g_versionCounter;
  // A dirty node's descendants are dirty too (computing a child computes its parent first),
  // so the walk stops at the first node that already is.
  if (dirty_) return;
  dirty_ = true;
  for (SceneObject* c : owner_->Children()) c->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocal(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), local (1,0,0) lands at (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    Transform* p = Parent();
    world_ = p ? p->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  Transform* p = Parent();
  return p ? p->Rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so a rotated child of a non-uniformly scaled
// parent gets an approximation.
glm::vec3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  Transform* parent = Parent();
  if (!parent) return SetLocal(p, q);
  // One SetLocal for both values marks the subtree once.
  SetLocal(glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1)),
           glm::inverse(parent->Rotation()) * q);
}

}  // namespace dh
