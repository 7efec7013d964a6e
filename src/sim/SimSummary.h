#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimOptions.h"

// Turns game reports into the simulation's records: one line of runs.jsonl per game, and the
// per-level summary a designer reads.
class SimSummary {
 public:
  // The runs.jsonl line of one game from its report. `failure` is empty for a game that ran
  // to its end, else what happened to it ("crashed", "timedOut", ...); the report may then
  // be empty.
  static nlohmann::ordered_json RunRecord(int index, std::uint64_t seed, int level,
                                          const nlohmann::json& report, const char* failure);
  // One line of runs.jsonl read back, with the limits of any outside JSON. Empty when it
  // parses, else why not.
  static std::string ParseRecord(std::string_view line, nlohmann::ordered_json& out);
  // Per level (in ascending order): games played, win rate with its 95% interval, waves
  // reached, run length, balls per puzzle (all and by wave), card pick frequencies, coins and
  // gas per run, and failed games. Spreads give the mean, the extremes and the quartiles.
  static nlohmann::ordered_json Summarize(const std::vector<nlohmann::ordered_json>& runs);
  // summary.json: the per-level summary of `runs` (in game order) and the options that made
  // them. A merge of shards and a run on one machine both write it through here.
  static nlohmann::ordered_json Document(const std::vector<nlohmann::ordered_json>& runs,
                                         const SimOptions& options);
  // The q-quantile of ascending `sorted`, linear between ranks; 0 when empty.
  static double Quantile(const std::vector<double>& sorted, double q);
  // Wilson score interval of `wins` out of `n` at 95%.
  static std::pair<double, double> Wilson95(int wins, int n);
};
