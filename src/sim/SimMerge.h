#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimShardManifest.h"

// `deadhaul sim merge OUT DIR...`: puts the shards of one simulation back together. It checks
// that they belong together (one seed, levels, runs, policy, program version and build; every
// shard there once and finished; each game there once, in its own shard, unchanged), then
// writes OUT/runs.jsonl and OUT/summary.json exactly as one machine playing every game would,
// OUT/speed.json with the shards' paces, and the plots.
class SimMerge {
 public:
  struct Shards {
    std::string error;          // empty when the shards belong together; else names the shard
    SimShardManifest manifest;  // of the first shard, options of the whole
    std::vector<nlohmann::ordered_json> runs;  // every game, in game order
    std::string lines;                         // runs.jsonl of the whole simulation
    nlohmann::ordered_json speed;              // the shards' paces together
  };
  static Shards Collect(const std::vector<std::string>& dirs);
  // Returns the program's exit code: 0, 1 when the shards are refused or OUT cannot be written.
  static int Run(const std::string& out, const std::vector<std::string>& dirs, bool plots);
};
