#pragma once
#include <string>
#include <vector>

#include "sim/SimOptions.h"

// `deadhaul sim`: plays many whole games headless with the bot, each in a child process of
// `program` with its own seed and data folder, and writes DIR/runs.jsonl, DIR/summary.json
// and the plots. Returns the program's exit code.
class Simulation {
 public:
  static int Run(const SimOptions& options, const std::string& program);
  // The child's arguments for game `index` (exposed for tests).
  static std::vector<std::string> WorkerArgs(const SimOptions& options, std::uint64_t seed,
                                             const std::string& folder);
};
