/*
 * Keeps a world text listed in its scene's UIRegistry while it is enabled.
 */
#include "platform/ui/WorldText.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

glm::vec3 WorldText::WorldPosition() const { return GetTransform().Position() + def_.offset; }

void WorldText::OnEnable() { GetScene().System<UIRegistry>().Add(*this); }

// Without a registry there is no list to leave.
void WorldText::OnDisable() {
  if (auto* r = GetScene().FindSystem<UIRegistry>()) r->Remove(*this);
}

}  // namespace dh
