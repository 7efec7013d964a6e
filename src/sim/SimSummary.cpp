/*
 * Turns a game's report into a flat record, and a list of records into statistics per level.
 * RunRecord builds what becomes a line of runs.jsonl, ParseRecord reads such a line back, and
 * Document wraps the output of Summarize with the simulation's settings. Failed games carry a
 * "failure" key in place of results, and Summarize keeps them out of the statistics.
 */
#include "sim/SimSummary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/BoundedJson.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A missing, null or wrongly typed value gives the fallback, so an odd report never throws here.
// The fallback's type also picks the conversion: 0 reads an int and drops fractions, 0.0 keeps
// them.
template <typename T>
T Get(const json& j, const char* key, T fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  try {
    return it->get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}

ordered_json Stats(const std::vector<double>& v) {
  ordered_json s;
  // With no values the result is null, not zeros, so a level where every game failed shows no
  // made-up averages.
  if (v.empty()) return s;
  double sum = 0;
  for (double x : v) sum += x;
  s["mean"] = sum / double(v.size());
  s["min"] = *std::min_element(v.begin(), v.end());
  s["max"] = *std::max_element(v.begin(), v.end());
  std::vector<double> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  s["q1"] = SimSummary::Quantile(sorted, 0.25);
  s["median"] = SimSummary::Quantile(sorted, 0.5);
  s["q3"] = SimSummary::Quantile(sorted, 0.75);
  return s;
}

// What Summarize gathers for one level. `runs` counts finished games only; the failed ones are in
// `failures`.
struct LevelAcc {
  int runs = 0, wins = 0;
  std::vector<double> waves, seconds, coins, gas, balls;
  std::vector<std::vector<double>> ballsByPuzzle;
  std::map<std::string, int> picks;
  int picksTotal = 0;
  ordered_json failures = ordered_json::array();
};

}  // namespace

ordered_json SimSummary::RunRecord(int index, std::uint64_t seed, int level, const json& report,
                                   const char* failure) {
  ordered_json r;
  r["index"] = index;
  r["seed"] = seed;
  r["level"] = level;
  // A failed game keeps just its place and the reason. Summarize tells it apart by this key alone,
  // so a finished game must not have one.
  if (failure && *failure) {
    r["failure"] = failure;
    return r;
  }
  const json empty = json::object();
  const json& car = report.contains("car") ? report["car"] : empty;
  r["result"] = report.contains("result") ? report["result"] : json(nullptr);
  r["wavesCleared"] = Get(report, "wavesCleared", 0);
  r["waveAtEnd"] = Get(report, "waveAtEnd", 0);
  r["fightAtEnd"] = Get(report, "fightAtEnd", false);
  // The run's own time is preferred; the report's gameSeconds is read only when runSeconds is
  // absent or unusable.
  r["gameSeconds"] = Get(report, "runSeconds", Get(report, "gameSeconds", 0.0));
  r["ballsPerPuzzle"] = Get(report, "ballsPerPuzzle", json::array());
  r["cardsBought"] = Get(report, "cardsBought", json::array());
  r["rewardCoins"] = Get(report, "rewardCoins", 0);
  r["rewardGas"] = Get(report, "rewardGas", 0);
  r["carHp"] = Get(car, "hp", 0);
  r["carSpeed"] = Get(car, "speed", 0.0);
  r["playerLevelAfter"] = Get(report, "playerLevelAfter", level);
  r["goldCoinsAfter"] = Get(report, "goldCoinsAfter", 0);
  r["gasTanksAfter"] = Get(report, "gasTanksAfter", 0);
  r["stateHash"] = Get(report, "stateHash", std::string());
  return r;
}

// The Wilson score interval for a win rate. Unlike the plain normal formula it keeps some width at
// the extremes: 10 wins in 10 games give about 0.72 to 1, not 1 to 1. No games give 0 to 1,
// meaning nothing is known.
std::pair<double, double> SimSummary::Wilson95(int wins, int n) {
  if (n <= 0) return {0.0, 1.0};
  const double z = 1.959963984540054;
  const double p = double(wins) / double(n);
  const double d = 1.0 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / d;
  const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / d;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

ordered_json SimSummary::Summarize(const std::vector<ordered_json>& runs) {
  // The map sorts by level, so levels come out in rising order whatever the order of the records.
  std::map<int, LevelAcc> levels;
  for (const ordered_json& r : runs) {
    LevelAcc& a = levels[Get(r, "level", 0)];
    if (r.contains("failure")) {
      a.failures.push_back({{"seed", r["seed"]}, {"failure", r["failure"]}});
      continue;
    }
    ++a.runs;
    if (Get(r, "result", std::string()) == "win") ++a.wins;
    a.waves.push_back(Get(r, "wavesCleared", 0));
    a.seconds.push_back(Get(r, "gameSeconds", 0.0));
    a.coins.push_back(Get(r, "rewardCoins", 0));
    a.gas.push_back(Get(r, "rewardGas", 0));
    const json balls = Get(r, "ballsPerPuzzle", json::array());
    for (std::size_t i = 0; i < balls.size(); ++i) {
      // Games can have lists of different lengths, so the table grows as needed. It grows before
      // the number check, so [12, null, 9] puts 9 under the third puzzle and nothing under the
      // second.
      if (a.ballsByPuzzle.size() <= i) a.ballsByPuzzle.resize(i + 1);
      if (!balls[i].is_number()) continue;
      a.ballsByPuzzle[i].push_back(balls[i].get<double>());
      a.balls.push_back(balls[i].get<double>());
    }
    for (const json& c : Get(r, "cardsBought", json::array())) {
      a.picks[c.is_string() ? c.get<std::string>() : c.dump()]++;
      ++a.picksTotal;
    }
  }
  ordered_json out;
  ordered_json list = ordered_json::array();
  for (auto& [level, a] : levels) {
    ordered_json l;
    l["level"] = level;
    // `games` includes failures while `runs` does not, and the win rate divides by `runs`: 6 wins,
    // 2 losses and 2 failures give 10 games and a rate of 0.75.
    l["games"] = a.runs + static_cast<int>(a.failures.size());
    l["runs"] = a.runs;
    l["wins"] = a.wins;
    l["winRate"] = a.runs ? double(a.wins) / a.runs : 0.0;
    auto [lo, hi] = Wilson95(a.wins, a.runs);
    l["winRate95"] = {lo, hi};
    l["wavesCleared"] = Stats(a.waves);
    l["gameSeconds"] = Stats(a.seconds);
    ordered_json byWave = ordered_json::array();
    for (const auto& v : a.ballsByPuzzle) byWave.push_back(Stats(v));
    l["ballsPerPuzzle"] = Stats(a.balls);
    l["ballsPerPuzzleByWave"] = byWave;
    ordered_json picks = ordered_json::object();
    // The share of all cards bought at this level, not of games, so the shares add up to 1 when
    // anything was bought.
    for (auto& [kind, n] : a.picks) picks[kind] = a.picksTotal ? double(n) / a.picksTotal : 0.0;
    l["cardPickFrequency"] = picks;
    l["coinsPerRun"] = Stats(a.coins);
    l["gasPerRun"] = Stats(a.gas);
    l["failures"] = a.failures;
    list.push_back(l);
  }
  out["levels"] = list;
  return out;
}

// Expects ascending input and `q` from 0 to 1. For 1, 2, 3, 10 and q = 0.25 the position is 0.75,
// giving 1 + (2 - 1) * 0.75 = 1.75.
double SimSummary::Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // Linear between the two nearest ranks, so the median of an even count is the mean of the
  // middle two.
  const double pos = q * double(sorted.size() - 1);
  const std::size_t lo = static_cast<std::size_t>(pos);
  // At q = 1, or with a single value, `lo` is already the last index, so the clamp keeps `hi`
  // inside the list.
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - double(lo));
}

ordered_json SimSummary::Document(const std::vector<ordered_json>& runs, const SimOptions& o) {
  ordered_json summary = Summarize(runs);
  summary["mode"] = o.levelFrom == 0 ? "progression" : "levels";
  summary["seed"] = o.seed;
  summary["policy"] = o.policy;
  summary["ragdolls"] = o.ragdolls;
  return summary;
}

// Bounds the size and depth of a line, and refuses valid JSON that is not an object, because
// callers look up keys in the record.
std::string SimSummary::ParseRecord(std::string_view line, ordered_json& out) {
  dh::JsonError error;
  if (!dh::BoundedJson::Parse(line, dh::JsonLimits{.maxBytes = 1u << 20, .maxDepth = 8}, out,
                              error))
    return error.message;
  return out.is_object() ? std::string() : "not a JSON object";
}
