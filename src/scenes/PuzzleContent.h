#pragma once
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"

// content/puzzle.json: the ball-drop board, its arm and its gate layouts. Board positions are
// local to the board, whose centre sits at `boardOrigin` in the world once it is up.
struct PuzzleContent {
  struct Gate {
    glm::vec2 position{0.0f};
    float width = 2.0f;
    int value = 1;
    bool moveable = false;
    float minusX = -3.9f;
    float plusX = 3.9f;
    float moveDuration = 2.0f;
  };
  struct Peg {
    glm::vec2 position{0.0f};
    float radius = 0.15f;
  };
  struct Layout {
    std::string name;
    std::vector<Gate> gates;
    std::vector<Peg> pegs;
  };

  glm::vec2 boardOrigin{-165.0f, 0.0f};
  float halfWidth = 4.8f;  // inner faces of the side walls
  float top = 10.0f;       // top of the walls
  float bottom = -10.0f;   // floor under the bucket
  float bucketHeight = 2.0f;
  float cameraSize = 11.0f;  // half the puzzle camera's view height
  float puzzleTimeoutSec = 30.0f;
  float showY = 8.25f;
  float minusX = -3.9f;
  float plusX = 3.9f;
  float moveDuration = 2.0f;
  std::vector<Layout> layouts;

  // The pick never repeats one of the last three layouts, so it needs a fourth.
  static constexpr std::size_t kMinLayouts = 4;
  // Dropped balls land within this of the nozzle; a ball's radius on the board.
  static constexpr float kDropSpread = 0.4f;
  static constexpr float kBallRadius = 0.2f;
};
