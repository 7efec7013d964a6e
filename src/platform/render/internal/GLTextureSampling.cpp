/*
 * Changes the texture bound on the active unit; these textures have no mipmaps, which the default
 * minifying filter would need.
 */
#include "platform/render/internal/GLTextureSampling.h"

#include "platform/render/internal/GLApi.h"

namespace dh {

void SetLinearClampSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace dh
