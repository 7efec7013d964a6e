/*
 * Collect rebuilds a whole simulation in memory from its shards' folders, and Run writes it out.
 * Collect goes from cheap checks to dear ones: all manifests are read and compared first, then the
 * set of shards is checked for gaps, and only then are the games read. Each game goes into the
 * slot of its index, so the order of the folders does not change the merged games. Errors travel
 * as strings, where empty means success, and the first one ends the work before Run creates or
 * writes anything.
 */
#include "sim/SimMerge.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/BoundedJson.h"
#include "replay/StateHash.h"
#include "sim/SimBuild.h"
#include "sim/SimPlot.h"
#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct Shard {
  std::string dir;
  SimShardManifest manifest;
  std::string name() const { return "shard " + manifest.shard.Name() + " (" + dir + ")"; }
};

// Binary mode keeps the bytes as they are on disk, which the hash check in ReadGames relies on. An
// empty file succeeds with empty text; a shard with no games has one.
bool ReadText(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

// The manifest of `dir`, or why it cannot be had.
std::string ReadManifest(const std::string& dir, SimShardManifest& m) {
  std::string text;
  const fs::path path = fs::path(dir) / SimShardManifest::kFileName;
  if (!fs::is_regular_file(path) || !ReadText(path, text))
    return dir + " has no " + std::string(SimShardManifest::kFileName) +
           ": not a folder of deadhaul sim --shard, or its shard never started";
  ordered_json j;
  dh::JsonError error;
  if (!dh::BoundedJson::Parse(text, dh::JsonLimits{.maxBytes = 1u << 16}, j, error))
    return path.string() + ": " + error.message;
  // FromJson may have filled part of `m` when it reports an error, so callers use the manifest
  // only after an empty answer.
  const std::string bad = SimShardManifest::FromJson(j, m);
  return bad.empty() ? bad : path.string() + ": " + bad;
}

// Whole numbers of a record, read without wrapping.
bool Whole(const ordered_json& r, const char* key, long long& out) {
  if (!r.contains(key) || !r[key].is_number_integer()) return false;
  // Values above the signed range would turn negative in the conversion below, so large unsigned
  // ones are refused while still unsigned.
  if (r[key].is_number_unsigned() && r[key].get<std::uint64_t>() > (1ull << 62)) return false;
  out = r[key].get<long long>();
  return true;
}

// Reads the shard's games into `runs` (by game index), checking each one belongs there.
std::string ReadGames(const Shard& s, std::vector<ordered_json>& runs, std::vector<bool>& seen) {
  const SimShardManifest& m = s.manifest;
  std::string text;
  if (!ReadText(fs::path(s.dir) / "runs.jsonl", text)) return s.name() + " has no runs.jsonl";
  // The hash covers the whole text, so it is compared before any line is parsed. The checks below
  // then test whether the records fit the simulation the manifest describes.
  if (StateHash::Hex(SimBuild::Fnv1a(text)) != m.runsHash)
    return s.name() + ": runs.jsonl is not the one the shard wrote (changed or cut short)";
  std::istringstream in(text);
  std::string line;
  int count = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = s.name() + ", runs.jsonl line " + std::to_string(number) + ": ";
    ordered_json r;
    const std::string bad = SimSummary::ParseRecord(line, r);
    if (!bad.empty()) return where + bad;
    long long index = 0, level = 0;
    // This range check must come before the cast to int and before `seen` and `runs` are indexed
    // with the value.
    if (!Whole(r, "index", index) || index < 0 || index >= m.TotalGames())
      return where + "no game index of this simulation";
    if (!m.shard.Holds(static_cast<int>(index)))
      return where + "game " + std::to_string(index) + " belongs to another shard";
    if (seen[index]) return where + "game " + std::to_string(index) + " is there twice";
    // Seed and level both follow from the index, so they can be computed again here. With
    // levelFrom 3 and 10 runs per level, game 25 must have level 3 + 25 / 10 = 5.
    const std::uint64_t seed = SimSeeds::RunSeed(m.seed, static_cast<std::uint64_t>(index));
    if (!r.contains("seed") || !r["seed"].is_number_unsigned() ||
        r["seed"].get<std::uint64_t>() != seed || !Whole(r, "level", level) ||
        level != m.levelFrom + index / m.runs)
      return where + "game " + std::to_string(index) + " has another seed or level than its place";
    seen[index] = true;
    runs[index] = std::move(r);
    ++count;
  }
  // Each counted game is in range, belongs to this shard and is new, so reaching the expected
  // count proves that none is missing.
  const int expected = m.shard.GamesOf(m.TotalGames());
  if (count != m.games || count != expected)
    return s.name() + " has " + std::to_string(count) + " games, not " + std::to_string(expected);
  return {};
}

// The shards' paces added up: the work they did, not a wall time, which only the
// scheduler knows.
ordered_json Speed(const std::vector<Shard>& shards) {
  // A shard whose speed.json is missing or does not parse to an object is left out of the sums and
  // of `byShard`, but `shards` still counts it. Speed figures never make a merge fail.
  double cpu = 0, simulated = 0;
  long long games = 0;
  ordered_json each = ordered_json::array();
  for (const Shard& s : shards) {
    std::string text;
    ordered_json j;
    dh::JsonError error;
    if (!ReadText(fs::path(s.dir) / "speed.json", text) ||
        !dh::BoundedJson::Parse(text, dh::JsonLimits{.maxBytes = 1u << 16}, j, error) ||
        !j.is_object())
      continue;
    cpu += j.value("workerCpuSeconds", 0.0);
    simulated += j.value("simulatedSeconds", 0.0);
    games += j.value("games", 0LL);
    each.push_back({{"shard", s.manifest.shard.index},
                    {"workers", j.value("workers", 0)},
                    {"wallSeconds", j.value("wallSeconds", 0.0)},
                    {"simulatedPerCpuSecond", j.value("simulatedPerCpuSecond", 0.0)}});
  }
  ordered_json speed;
  speed["shards"] = shards.size();
  speed["games"] = games;
  speed["workerCpuSeconds"] = cpu;
  speed["simulatedSeconds"] = simulated;
  // Total over total, so long shards weigh more: 1000 s simulated in 100 CPU seconds and 600 s in
  // 300 give 1600 / 400 = 4, not the mean of 10 and 2. Zero CPU time gives 0 instead of a division
  // by zero.
  speed["simulatedPerCpuSecond"] = cpu > 0 ? simulated / cpu : 0.0;
  speed["ragdolls"] = shards.empty() ? false : shards[0].manifest.ragdolls;
  speed["byShard"] = each;
  return speed;
}

std::string Missing(const std::vector<bool>& present, int count) {
  std::string list;
  int missing = 0;
  // Names at most eight shards to keep the message short. With only shard 1 of 12 present, it
  // lists 2/12 to 9/12 and ends with "and 3 more".
  for (int k = 1; k <= count; ++k) {
    if (present[k]) continue;
    if (++missing <= 8)
      list += (list.empty() ? "" : ", ") + std::to_string(k) + "/" + std::to_string(count);
  }
  if (missing == 0) return {};
  if (missing > 8) list += " and " + std::to_string(missing - 8) + " more";
  return (missing == 1 ? "shard " + list + " is missing" : "shards " + list + " are missing") +
         ": merge needs every shard of the simulation";
}

}  // namespace

SimMerge::Shards SimMerge::Collect(const std::vector<std::string>& dirs) {
  Shards out;
  if (dirs.empty()) {
    out.error = "no shard folders given";
    return out;
  }
  // Manifests first: what each folder holds, and that they are parts of one simulation.
  std::vector<Shard> shards;
  for (const std::string& dir : dirs) {
    Shard s{dir, {}};
    out.error = ReadManifest(dir, s.manifest);
    if (!out.error.empty()) return out;
    if (!shards.empty()) {
      // Comparing each manifest with the first is enough, since settings equal to the same ones
      // are equal to each other.
      const std::string d = shards[0].manifest.DifferenceFrom(s.manifest);
      if (!d.empty()) {
        out.error =
            s.name() + " does not belong with " + shards[0].name() + ": it was played with " + d;
        return out;
      }
    }
    shards.push_back(s);
  }
  const int count = shards[0].manifest.shard.count;
  // Shard numbers start at 1, so slot 0 stays unused. FromJson keeps the index within the count,
  // and the comparison above made all counts equal, so `present[k]` stays in range.
  std::vector<bool> present(count + 1, false);
  std::map<int, std::string> where;
  for (const Shard& s : shards) {
    const int k = s.manifest.shard.index;
    if (present[k]) {
      out.error =
          "shard " + s.manifest.shard.Name() + " is given twice: " + where[k] + " and " + s.dir;
      return out;
    }
    present[k] = true;
    where[k] = s.dir;
    if (!s.manifest.complete) {
      out.error = s.name() +
                  " did not finish (it crashed, was stopped or is still running): "
                  "play it again with --shard " +
                  s.manifest.shard.Name();
      return out;
    }
  }
  // Run after the loop above, so a shard that is present but unfinished is reported as such and
  // not as missing.
  out.error = Missing(present, count);
  if (!out.error.empty()) return out;

  // Then every game, in its place, once the shards' counts add up to the whole.
  const int total = shards[0].manifest.TotalGames();
  for (const Shard& s : shards)
    if (s.manifest.games != s.manifest.shard.GamesOf(total)) {
      out.error = s.name() + " has " + std::to_string(s.manifest.games) + " games, not " +
                  std::to_string(s.manifest.shard.GamesOf(total));
      return out;
    }
  out.runs.assign(total, ordered_json());
  std::vector<bool> seen(total, false);
  for (const Shard& s : shards) {
    out.error = ReadGames(s, out.runs, seen);
    if (!out.error.empty()) return out;
  }
  // The lines are written anew from the parsed records. ordered_json keeps the keys in the order
  // they were read, where plain json would sort them.
  for (const ordered_json& r : out.runs) out.lines += r.dump() + "\n";
  out.manifest = shards[0].manifest;
  out.speed = Speed(shards);
  return out;
}

int SimMerge::Run(const std::string& out, const std::vector<std::string>& dirs, bool plots) {
  // Nothing is created before this succeeds, so refused shards leave `out` untouched.
  Shards shards = Collect(dirs);
  if (!shards.error.empty()) {
    std::fprintf(stderr, "deadhaul sim merge: %s\n", shards.error.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  // Writing into a shard's folder would replace its own runs.jsonl and speed.json. equivalent()
  // compares the folders themselves, so another spelling of the path is caught too.
  for (const std::string& dir : dirs)
    if (fs::equivalent(out, dir, ec)) {
      std::fprintf(stderr, "deadhaul sim merge: %s is a shard's folder; merge into another one\n",
                   out.c_str());
      return 1;
    }
  const ordered_json summary = SimSummary::Document(shards.runs, shards.manifest.Options());
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream f(fs::path(out) / name, std::ios::binary | std::ios::trunc);
    f << text;
    // The flush pushes buffered text out before the state is read, so a failed write is noticed
    // here and not lost in the destructor.
    return static_cast<bool>(f.flush());
  };
  if (!write("runs.jsonl", shards.lines) || !write("summary.json", summary.dump(2) + "\n") ||
      !write("speed.json", shards.speed.dump(2) + "\n")) {
    std::fprintf(stderr, "deadhaul sim merge: cannot write into %s\n", out.c_str());
    return 1;
  }
  std::fprintf(
      stderr,
      "deadhaul sim merge: %zu shards, %zu games; %s/runs.jsonl and %s/summary.json written\n",
      dirs.size(), shards.runs.size(), out.c_str(), out.c_str());
  // The JSON files are already written here, yet plots that cannot be drawn still make the exit
  // code 1.
  return plots ? SimPlot::Draw(out) : 0;
}
