#pragma once
#include <glm/vec4.hpp>

// The colours more than one scene builds with (the renderer's colours around a scene are in
// dh::Palette; the run HUD's are in content/hud.json). Gamma-space RGBA.
struct GamePalette {
  // Coins and prices: the coin icons, balances and rewards, and the card offer's prices.
  static constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
  // The "$" on a coin.
  static constexpr glm::vec4 kCoinMark{0.45f, 0.3f, 0.0f, 1.0f};
  // Gas cans and the gas shop.
  static constexpr glm::vec4 kGasRed{0.85f, 0.2f, 0.15f, 1.0f};
  // The puzzle's balls, on the board and wherever a count or a price is in balls.
  static constexpr glm::vec4 kBall{1.0f, 0.8f, 0.15f, 1.0f};
  // A price or a balance that falls short.
  static constexpr glm::vec4 kShort{1.0f, 0.35f, 0.3f, 1.0f};
};
