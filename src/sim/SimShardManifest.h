#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/SimOptions.h"
#include "sim/SimShard.h"

// DIR/shard.json of a shard's folder: what was played (the options that decide the games, the
// program version and build), which shard, and whether it finished. It is written when the
// shard starts, with `complete` false, and again once runs.jsonl is whole, so a shard that
// crashed or was cancelled is told apart from one that ran to its end.
struct SimShardManifest {
  static constexpr const char* kFileName = "shard.json";
  static constexpr const char* kFormat = "deadhaul-sim-shard 1";

  std::string version;  // the program's version
  std::string build;    // SimBuild::Fingerprint of the program and the content
  SimShard shard;
  std::uint64_t seed = 0;
  int levelFrom = 0, levelTo = 0, runs = 0;
  std::string policy;
  bool ragdolls = false;
  double gameSecondsCap = 0.0;
  bool complete = false;
  int games = 0;         // lines of runs.jsonl, once complete
  std::string runsHash;  // SimBuild::Fnv1a of runs.jsonl in hex, once complete

  static SimShardManifest For(const SimOptions& o, const std::string& build);
  nlohmann::ordered_json ToJson() const;
  // Empty when `j` is a well-formed manifest, else what is wrong with it.
  static std::string FromJson(const nlohmann::ordered_json& j, SimShardManifest& out);
  // The options of the whole simulation the shard is part of.
  SimOptions Options() const;
  // Games of the whole simulation.
  int TotalGames() const { return (levelTo - levelFrom + 1) * runs; }
  // The first setting in which `other` was played differently, as "--policy greedy, not
  // weapons-first" (other's value first); empty when both belong to one simulation.
  std::string DifferenceFrom(const SimShardManifest& other) const;
};
