#pragma once
#include <glm/vec4.hpp>

// The game's own colours for the scenes to build with (the renderer's colours around a
// scene are in dh::Palette). Gamma-space RGBA.
struct GamePalette {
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
