/*
 * Registers the text with the scene's DrawRegistry while the component is enabled.
 */
#include "platform/ui/WorldText.h"

#include "platform/render/DrawRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace dh {

// The offset is added unrotated, so turning the object does not swing the text around it.
glm::vec3 WorldText::WorldPosition() const { return GetTransform().Position() + def_.offset; }

void WorldText::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void WorldText::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
