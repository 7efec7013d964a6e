#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// The look of a mesh: a plain colour, an optional glow and an unlit switch. Materials are
// small values; renderers hold their own copy, so swapping one is an assignment.
struct Material {
  glm::vec4 color{1.0f};
  // Added on top of the lit colour while `emission` is set (the glowing look).
  glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool emission = false;
  // Drawn in its colour alone, ignoring lights.
  bool unlit = false;

  bool operator==(const Material&) const = default;
};

}  // namespace dh
