/*
 * Builds a mesh's model matrix on request and keeps the component listed for drawing while it is
 * enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dh {

glm::mat4 MeshRenderer::ModelMatrix() const {
  // Size applies before offset, so the offset isn't scaled: with size 2 and offset 1, a vertex at
  // 0.5 lands at 2.
  glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), def_.offset), def_.size);
  return GetTransform().LocalToWorld() * local;
}

void MeshRenderer::OnEnable() { GetScene().System<DrawRegistry>().Add(*this); }

void MeshRenderer::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
