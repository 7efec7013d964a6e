#pragma once
#include <nlohmann/json.hpp>

#include "scenes/PuzzleContent.h"

// Reads and checks content/puzzle.json. `boardUpY` is where the board's centre sits when it
// is up (run.json's YPosPuzzleGame), so the whole board can be checked against the bounds
// outside which a ball counts as lost. Throws ContentError naming the file and the field.
class PuzzleContentLoader {
 public:
  static PuzzleContent Read(const nlohmann::ordered_json& json, float boardUpY);
};
