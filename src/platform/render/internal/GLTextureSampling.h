#pragma once

namespace dh {

// Linear filtering and clamped edges for the texture bound to GL_TEXTURE_2D: what every
// texture the renderer makes (glyph atlas, smoothing target, shadow map) samples with.
void SetLinearClampSampling();

}  // namespace dh
