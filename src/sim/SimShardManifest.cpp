/*
 * Carries a shard's settings from the options to JSON and back, and compares two shards. For and
 * ToJson serve the writing side; FromJson, DifferenceFrom and Options serve the reading side. A
 * new setting that decides how games play must be added to all five, or merging would lose it or
 * miss a difference in it.
 */
#include "sim/SimShardManifest.h"

#include <sstream>

#include "game/RunLimits.h"
#include "replay/ReplayFile.h"

using nlohmann::ordered_json;

// Leaves `complete` false, `games` 0 and `runsHash` empty, because these are known only when the
// shard has finished.
SimShardManifest SimShardManifest::For(const SimOptions& o, const std::string& build) {
  SimShardManifest m;
  m.version = ReplayFile::kProgramVersion;
  m.build = build;
  m.shard = o.shard;
  m.seed = o.seed;
  m.levelFrom = o.levelFrom;
  m.levelTo = o.levelTo;
  m.runs = o.runs;
  m.policy = o.policy;
  m.ragdolls = o.ragdolls;
  m.gameSecondsCap = o.gameSecondsCap;
  return m;
}

ordered_json SimShardManifest::ToJson() const {
  ordered_json j;
  j["format"] = kFormat;
  j["version"] = version;
  j["build"] = build;
  j["shard"] = shard.index;
  j["shards"] = shard.count;
  j["seed"] = seed;
  j["levels"] = {levelFrom, levelTo};
  j["runs"] = runs;
  j["policy"] = policy;
  j["ragdolls"] = ragdolls;
  j["gameSeconds"] = gameSecondsCap;
  j["complete"] = complete;
  j["games"] = games;
  j["runsHash"] = runsHash;
  return j;
}

// The strings and some numbers go straight into `m` while checking, so after an error `m` may be
// half filled and must not be used.
std::string SimShardManifest::FromJson(const ordered_json& j, SimShardManifest& m) {
  if (!j.is_object() || j.value("format", ordered_json()) != kFormat)
    return "not a simulator shard's manifest";
  auto text = [&](const char* key, std::string& out) {
    if (!j.contains(key) || !j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
  };
  // Whole numbers within [lo, hi], checked before converting so nothing wraps.
  auto whole = [](const ordered_json& v, long long lo, long long hi, int& out) {
    if (!v.is_number_integer()) return false;
    // An unsigned value above `hi` is refused before it is read as signed, where a huge one could
    // come out negative.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(hi)) return false;
    const long long x = v.get<long long>();
    if (x < lo || x > hi) return false;
    out = static_cast<int>(x);
    return true;
  };
  // A missing key yields this null, which fails every type check below, so absent and wrongly
  // typed fields end in the same message.
  const ordered_json none;
  const ordered_json& levels = j.value("levels", none);
  int shardIndex = 0, shardCount = 0;
  // The order matters: the shard's index is the lower bound for the count, and levelFrom the lower
  // bound for levelTo, so each must be read before the other. Levels start at 1, so a progression,
  // which has levelFrom 0, is refused.
  const bool ok =
      text("version", m.version) && text("build", m.build) && text("policy", m.policy) &&
      text("runsHash", m.runsHash) &&
      whole(j.value("shard", none), 1, SimShard::kMaxCount, shardIndex) &&
      whole(j.value("shards", none), shardIndex, SimShard::kMaxCount, shardCount) &&
      j.value("seed", none).is_number_unsigned() && levels.is_array() && levels.size() == 2 &&
      whole(levels[0], 1, RunLimits::kMaxSimLevel, m.levelFrom) &&
      whole(levels[1], m.levelFrom, RunLimits::kMaxSimLevel, m.levelTo) &&
      whole(j.value("runs", none), 1, RunLimits::kMaxRuns, m.runs) &&
      j.value("ragdolls", none).is_boolean() && j.value("gameSeconds", none).is_number() &&
      j.value("complete", none).is_boolean() &&
      whole(j.value("games", none), 0,
            static_cast<long long>(RunLimits::kMaxRuns) * RunLimits::kMaxSimLevel, m.games);
  if (!ok) return "the manifest has a missing or bad field";
  m.shard.index = shardIndex;
  m.shard.count = shardCount;
  m.seed = j["seed"].get<std::uint64_t>();
  m.ragdolls = j["ragdolls"].get<bool>();
  m.gameSecondsCap = j["gameSeconds"].get<double>();
  m.complete = j["complete"].get<bool>();
  return {};
}

SimOptions SimShardManifest::Options() const {
  // The shard stays at its default, the whole simulation. Jobs, time limit and output folder also
  // keep their defaults, as the manifest does not hold them.
  SimOptions o;
  o.seed = seed;
  o.levelFrom = levelFrom;
  o.levelTo = levelTo;
  o.runs = runs;
  o.policy = policy;
  o.ragdolls = ragdolls;
  o.gameSecondsCap = gameSecondsCap;
  return o;
}

std::string SimShardManifest::DifferenceFrom(const SimShardManifest& other) const {
  auto differ = [](const std::string& what, const std::string& theirs, const std::string& ours) {
    return theirs == ours ? std::string() : what + " " + theirs + ", not " + ours;
  };
  // Streams print six significant digits, so 3600 and 3600.0001 both read "3600". The exact
  // comparison after the loop catches such pairs.
  auto number = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  // Index, completion, game count and hash are left out, since they differ between shards of one
  // simulation.
  for (const std::string& d :
       {differ("version", other.version, version), differ("build", other.build, build),
        differ("--seed", std::to_string(other.seed), std::to_string(seed)),
        differ("--levels", std::to_string(other.levelFrom) + "-" + std::to_string(other.levelTo),
               std::to_string(levelFrom) + "-" + std::to_string(levelTo)),
        differ("--runs", std::to_string(other.runs), std::to_string(runs)),
        differ("--policy", other.policy, policy),
        differ("--ragdolls", other.ragdolls ? "on" : "off", ragdolls ? "on" : "off"),
        differ("--game-seconds", number(other.gameSecondsCap), number(gameSecondsCap)),
        differ("a split into", std::to_string(other.shard.count) + " shards",
               std::to_string(shard.count) + " shards")})
    if (!d.empty()) return d;
  // The same printed value can hide two doubles.
  if (other.gameSecondsCap != gameSecondsCap) return "--game-seconds differs in its last digits";
  return {};
}
