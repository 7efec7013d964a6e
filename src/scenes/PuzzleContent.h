#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "game/TunableField.h"
#include "platform/core/MathUtil.h"
#include "puzzle/DisableBallTunables.h"
#include "puzzle/MultiplierTunables.h"
#include "puzzle/RoboArmTunables.h"

// content/puzzle.json: the ball-drop board, its arm and its gate layouts. Board positions are
// local to the board, whose centre sits at `boardOrigin` in the world once it is up.
struct PuzzleContent {
  // A gate: its place and width, and its rules (MultiplierTunables, which its Multiplier takes
  // whole).
  struct Gate : MultiplierTunables {
    glm::vec2 position;
    float width;

    static constexpr float kAny = tunable::kMaxMagnitude;
    static constexpr auto kFields = std::tuple{
        tunable::Required("position", &Gate::position, -kAny, kAny),
        tunable::RequiredAbove("width", &Gate::width, 0.0f),
    };
    Gate() { tunable::SetDefaults(*this); }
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

  glm::vec2 boardOrigin{0.0f};  // board.x, and the run's YPosPuzzleGame
  float halfWidth;              // inner faces of the side walls
  float top;                    // top of the walls
  float bottom;                 // floor under the bucket
  float bucketHeight;
  float cameraSize;            // half the puzzle camera's view height
  DisableBallTunables bucket;  // board.puzzleTimeoutSec
  RoboArmTunables arm;
  std::vector<Layout> layouts;

  static constexpr float kAny = tunable::kMaxMagnitude;
  static constexpr auto kFields = std::tuple{
      tunable::RequiredAbove("halfWidth", &PuzzleContent::halfWidth, 1.0f),
      tunable::Required("top", &PuzzleContent::top, -kAny, kAny),
      tunable::Required("bottom", &PuzzleContent::bottom, -kAny, kAny),
      tunable::RequiredAbove("bucketHeight", &PuzzleContent::bucketHeight, 0.0f),
      tunable::RequiredAbove("cameraSize", &PuzzleContent::cameraSize, 1.0f),
  };
  PuzzleContent() { tunable::SetDefaults(*this); }

  // The pick never repeats one of the last three layouts, so it needs a fourth.
  static constexpr std::size_t kMinLayouts = 4;
  // Dropped balls land within this of the nozzle; a ball's radius on the board.
  static constexpr float kDropSpread = 0.4f;
  static constexpr float kBallRadius = 0.2f;
};
