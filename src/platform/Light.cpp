/*
 * Reads a light's direction and position from its Transform on each call, and keeps the light in
 * the scene's DrawRegistry while it is enabled.
 */
#include "platform/Light.h"

#include "platform/DrawRegistry.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace dh {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }
glm::vec3 Light::Position() const { return GetTransform().Position(); }

void Light::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void Light::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
