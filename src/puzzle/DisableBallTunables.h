#pragma once
#include <tuple>

#include "game/TunableField.h"

// What puzzle.json "board" sets on the bucket (DisableBall inherits it).
struct DisableBallTunables {
  // Seconds after the tap by which a puzzle ends whatever its balls do: without it a puzzle
  // whose balls never reach the bucket, or never settle, would keep the run waiting forever.
  float puzzleTimeoutSec;

  static constexpr auto kFields = std::tuple{
      tunable::RequiredAbove("puzzleTimeoutSec", &DisableBallTunables::puzzleTimeoutSec, 1.0f),
  };
  DisableBallTunables() { tunable::SetDefaults(*this); }
};
