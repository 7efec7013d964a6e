/*
 * Reads a light's direction and position live from its object's transform, and lists the light in
 * the scene's DrawRegistry from OnEnable() until OnDisable().
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"

namespace dh {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }
glm::vec3 Light::Position() const { return GetTransform().Position(); }

void Light::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void Light::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
