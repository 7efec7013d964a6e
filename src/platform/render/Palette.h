#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// Deadhaul's colours, kept in one place: what the renderer adds around the scene (sky,
// light, fog, shadows, bars) and the HUD's own colours for the scenes to build with.
// Gamma-space RGB, as every colour of the game is given.
struct Palette {
  // --- around the game's picture ---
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
  // Distance fog towards the horizon colour hides the end of the road.
  static constexpr float kFogStart = 60.0f;
  static constexpr float kFogEnd = 165.0f;

  // --- text ---
  // Under light text, so it stays readable over a bright road or sky.
  static constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.6f};

  // --- HUD ---
  static constexpr glm::vec4 kHudPanel{0.08f, 0.08f, 0.10f, 0.85f};
  static constexpr glm::vec4 kHudSlot{0.10f, 0.10f, 0.12f, 0.60f};
  static constexpr glm::vec4 kHealth{0.86f, 0.20f, 0.20f, 1.0f};
  static constexpr glm::vec4 kFuel{0.96f, 0.70f, 0.15f, 1.0f};
  static constexpr glm::vec4 kDistance{0.30f, 0.75f, 1.0f, 1.0f};
  static constexpr glm::vec4 kGold{1.0f, 0.85f, 0.20f, 1.0f};
  static constexpr glm::vec4 kWarning{1.0f, 0.30f, 0.20f, 1.0f};
  static constexpr glm::vec4 kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kTextDark{0.10f, 0.10f, 0.12f, 1.0f};
};

}  // namespace dh
