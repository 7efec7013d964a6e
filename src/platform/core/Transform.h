#pragma once
#include <cstdint>

#include "platform/core/MathUtil.h"

namespace dh {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The world matrix is
// cached and rebuilt on demand; WorldVersion() changes whenever the world placement may have
// changed since it was last read, whatever else the reader reads.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner_; }
  Transform* Parent() const;

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocal(const glm::vec3& p, const glm::quat& q);
  glm::vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
  }
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
  }
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
  }

  glm::vec3 Forward() const { return Rotation() * kForward; }
  glm::vec3 Right() const { return Rotation() * kRight; }
  glm::vec3 Up() const { return Rotation() * kUp; }

  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Turns about the object's own axes by Euler degrees.
  void Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * Euler(degrees)); }

  // Reading the version brings the world matrix up to date first: a change only reaches the
  // versions below a node whose matrix is current, so a version read alone must not miss one.
  std::uint64_t WorldVersion() const {
    LocalToWorld();
    return version_;
  }

 private:
  friend class SceneObject;
  void MarkDirty();

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t version_ = 1;
};

}  // namespace dh
