/*
 * Turns a camera's settings and its object's placement into matrices and into conversions between
 * world, viewport and screen points. A world point goes through ViewMatrix(), then
 * ProjectionMatrix(), then the division by w; ScreenToWorldPoint() goes back with plain
 * trigonometry instead of inverting a matrix. Enabling and disabling keep the camera listed in the
 * scene's DrawRegistry, and Main() searches that list, so the order of enabling decides between
 * equal candidates.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dh {

Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->ActiveScene() : nullptr;
  const DrawRegistry* registry = scene ? scene->FindSystem<DrawRegistry>() : nullptr;
  if (!registry) return nullptr;
  for (Camera* c : registry->Cameras())
    if (!c->DrawsToPicture() && c->GetObject().CompareTag(kMainCameraTag)) return c;
  for (Camera* c : registry->Cameras())
    if (!c->DrawsToPicture()) return c;
  return nullptr;
}

std::uint64_t Camera::NextSerial() {
  // Counting starts at 1, and the serial fills the upper half of PictureVersion(), so the first
  // camera's version starts at 1 << 32, not at 0.
  static std::uint64_t next = 0;
  return ++next;
}

bool Camera::Draws(const SceneObject& object) const { return DrawsLayer(object.Layer()); }

float Camera::Aspect() { return Screen::Aspect(); }

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Inverse of the rigid placement: rotate back, then move the camera to the origin.
  glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
  // glm::translate multiplies on the right, so a point is shifted by the negated position first
  // and rotated after.
  return glm::translate(inverseRotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = ViewAspect();
  if (Orthographic()) {
    // Size 5 at aspect 2 shows 20 by 10 world units.
    float h = def_.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, def_.nearClip, def_.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(def_.fieldOfView), aspect, def_.nearClip, def_.farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  float w = clip.w;
  // A point in the camera's own plane has no projection; keep the side it lies on.
  if (std::abs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
  glm::vec2 ndc = glm::vec2(clip) / w;
  // The third value is the view-space depth in world units, not the depth after projection, which
  // is what ScreenToWorldPoint() expects back.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * float(Screen::width), v.y * float(Screen::height), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec2 ndc(screen.x / float(Screen::width) * 2.0f - 1.0f,
                screen.y / float(Screen::height) * 2.0f - 1.0f);
  const float aspect = ViewAspect();
  glm::vec3 view;
  if (Orthographic()) {
    view = {ndc.x * def_.orthographicSize * aspect, ndc.y * def_.orthographicSize, screen.z};
  } else {
    // Half the view's height at that depth: 90 degrees at depth 10 gives tan(45) * 10 = 10. At
    // depth 0 every pixel maps to the camera's position.
    float halfH = std::tan(glm::radians(def_.fieldOfView) * 0.5f) * screen.z;
    view = {ndc.x * halfH * aspect, ndc.y * halfH, screen.z};
  }
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

void Camera::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void Camera::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
