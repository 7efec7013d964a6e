/*
 * Keeps a text registered with its scene's DrawRegistry while it is enabled, and places it at its
 * transform's position plus the defined offset.
 */
#include "platform/WorldText.h"

#include "platform/DrawRegistry.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace dh {

glm::vec3 WorldText::WorldPosition() const { return GetTransform().Position() + def_.offset; }

void WorldText::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void WorldText::OnDisable() {
  // FindSystem may return null, so disabling works even when the scene has no registry.
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
