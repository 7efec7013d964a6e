#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// Turns game reports into the simulation's records: one line of runs.jsonl per game, and the
// per-level summary a designer reads.
class SimSummary {
 public:
  // The runs.jsonl line of one game from its report. `failure` is empty for a game that ran
  // to its end, else what happened to it ("crashed", "timedOut", ...); the report may then
  // be empty.
  static nlohmann::ordered_json RunRecord(int index, std::uint64_t seed, int level,
                                          const nlohmann::json& report, const char* failure);
  // Per level (in ascending order): win rate with its 95% interval, waves reached, run length,
  // balls per puzzle by wave, card pick frequencies, coins and gas per run, and failed games.
  static nlohmann::ordered_json Summarize(const std::vector<nlohmann::ordered_json>& runs);
  // Wilson score interval of `wins` out of `n` at 95%.
  static std::pair<double, double> Wilson95(int wins, int n);
};
