#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// The colours the renderer adds around a scene's own, kept in one place: the bars beside
// the picture, the sky, the default light, fog, shadows and the shade under text.
// Gamma-space RGB, as every colour a scene gives is.
struct Palette {
  // --- around the picture ---
  static constexpr glm::vec3 kBars{0.035f, 0.04f, 0.06f};

  // --- sky: the camera's clear colour is the horizon; this is straight up ---
  static constexpr glm::vec3 kSkyZenith{0.22f, 0.42f, 0.76f};
  static constexpr glm::vec3 kSunGlow{1.0f, 0.93f, 0.75f};

  // --- light when a scene brings none of its own ---
  static constexpr glm::vec3 kSunDirection{0.45f, -0.8f, 0.4f};  // the way the light travels
  static constexpr glm::vec3 kSunColor{1.0f, 0.96f, 0.88f};
  // Ambient light from above and from the ground (a sunny, dusty land).
  static constexpr glm::vec3 kAmbientSky{0.50f, 0.56f, 0.66f};
  static constexpr glm::vec3 kAmbientGround{0.33f, 0.29f, 0.23f};
  // Share of the sun a shadowed surface loses.
  static constexpr float kShadowStrength = 0.7f;
  // Distance fog towards the horizon colour hides where the ground ends.
  static constexpr float kFogStart = 60.0f;
  static constexpr float kFogEnd = 165.0f;

  // --- text ---
  // Under light text, so it stays readable over a bright ground or sky.
  static constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.6f};
};

}  // namespace dh
