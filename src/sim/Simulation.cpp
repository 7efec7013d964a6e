#include "sim/Simulation.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "replay/StateHash.h"
#include "scenes/RunContentLoader.h"
#include "sim/LevelSave.h"
#include "sim/SimBuild.h"
#include "sim/SimPlot.h"
#include "sim/SimSeeds.h"
#include "sim/SimShardManifest.h"
#include "sim/SimSummary.h"
#include "sim/SimWorkerPool.h"
#include "sim/SimWorkerProtocol.h"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// index is the game's place in the list and so also its place in the pool's results, which is how
// Run pairs the two.
struct Game {
  int index = 0;
  int level = 0;  // 0 in a progression: read from the report
  std::uint64_t seed = 0;
  std::string folder;
};

// Runs done, runs per second and the time left, on one line that rewrites itself.
class ProgressBar {
 public:
  explicit ProgressBar(int total) : total_(total), start_(std::chrono::steady_clock::now()) {
    tty_ = isatty(STDERR_FILENO) != 0;
  }
  // The rate is the average since the start: 20 of 80 games after 10 s give 2.0 runs/s, 30 s left
  // and 7 of 30 marks.
  void Show(int done) {
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = secs > 0 ? done / secs : 0.0;
    const double left = rate > 0 ? (total_ - done) / rate : 0.0;
    const int width = 30, filled = total_ ? width * done / total_ : width;
    std::string bar(filled, '#');
    bar.resize(width, '.');
    // Without a terminal the line cannot rewrite itself, so it is printed about ten times in all:
    // every 20 games of 200. The max keeps the modulo from dividing by zero below 10 games.
    if (!tty_ && done != total_ && done % std::max(1, total_ / 10) != 0) return;
    std::fprintf(stderr, "%s[%s] %d/%d runs, %.1f runs/s, %.0f s left%s", tty_ ? "\r" : "",
                 bar.c_str(), done, total_, rate, left, tty_ && done < total_ ? "" : "\n");
    std::fflush(stderr);
  }

 private:
  int total_;
  std::chrono::steady_clock::time_point start_;
  bool tty_ = false;
};

// A missing or half-written report becomes an empty object, so callers need no error path; Failure
// names that case for a child that exited with 0.
json ReadReport(const std::string& path) {
  std::ifstream in(path);
  if (!in) return json::object();
  try {
    return json::parse(in);
  } catch (const json::exception&) {
    return json::object();
  }
}

// How the process ended outranks what it wrote: a crashed or timed-out child counts as failed even
// if a report exists. An empty string means the game is good, which is how RunRecord reads it.
const char* Failure(const SimJobResult& r, const json& report) {
  if (r.kind != SimJobResult::Kind::Finished) return SimWorkerPool::KindName(r.kind);
  if (r.exitCode != 0) return "failed";
  if (report.empty()) return "noReport";
  if (!report.contains("runReports") || report["runReports"].empty()) return "noRun";
  return "";
}

// The game's one run, with the state hash of the whole process.
json TheRun(const json& report) {
  if (!report.contains("runReports") || report["runReports"].empty()) return json::object();
  json run = report["runReports"].back();
  // The hash sits at the top of the report, but RunRecord looks for it in the run.
  if (report.contains("stateHash")) run["stateHash"] = report["stateHash"];
  return run;
}

// How fast the games ran: simulated game seconds (menu and loading included) against the
// wall time of the whole simulation and the CPU time of its workers.
struct Speed {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double gameSeconds = 0.0, cpuSeconds = 0.0;
  int games = 0;

  // Failed games count too, since they also used up workers and time.
  void Add(const SimJobResult& r, const json& report) {
    ++games;
    cpuSeconds += r.cpuSeconds;
    if (report.contains("gameSeconds") && report["gameSeconds"].is_number())
      gameSeconds += report["gameSeconds"].get<double>();
  }
  // Wall time runs from the construction of this object to this call, so call it once the games
  // are over. As an example, 30 games in 60 s with 6000 simulated seconds give 30 runs per minute
  // and 100 simulated seconds per wall second.
  ordered_json Json(int workers) const {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ordered_json j;
    j["games"] = games;
    j["workers"] = workers;
    j["wallSeconds"] = wall;
    j["workerCpuSeconds"] = cpuSeconds;
    j["simulatedSeconds"] = gameSeconds;
    j["runsPerMinute"] = wall > 0 ? games * 60.0 / wall : 0.0;
    j["simulatedPerWallSecond"] = wall > 0 ? gameSeconds / wall : 0.0;
    j["simulatedPerCpuSecond"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0.0;
    return j;
  }
};

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing here brings out errors of buffered writes, such as a full disk. A file that did not
  // open also ends up as false.
  return static_cast<bool>(out.flush());
}

// Written beside and renamed over, so a reader never sees half a manifest.
bool WriteManifest(const fs::path& out, const SimShardManifest& m) {
  const fs::path path = out / SimShardManifest::kFileName;
  const fs::path part = path.string() + ".part";
  std::error_code ec;
  if (!WriteText(part, m.ToJson().dump(2) + "\n")) return false;
  fs::rename(part, path, ec);
  return !ec;
}

}  // namespace

std::vector<std::string> Simulation::WorkerArgs(const SimOptions& o, std::uint64_t seed,
                                                const std::string& folder) {
  // From the menu, as a player: the bot buys what its policy says, presses Play, plays the
  // run and comes back.
  return {"--headless",   "--autoplay", "--scene",    "menu",
          "--runs",       "1",          "--seed",     std::to_string(seed),
          "--data-dir",   folder,       "--report",   folder + "/report.json",
          "--sdk",        "none",       "--seconds",  std::to_string(o.gameSecondsCap),
          "--bot-policy", o.policy,     "--ragdolls", o.ragdolls ? "on" : "off"};
}

int Simulation::Run(const SimOptions& o, const std::string& program) {
  std::error_code ec;
  const fs::path out = o.out;
  fs::create_directories(out / "games", ec);
  if (ec) {
    std::fprintf(stderr, "deadhaul sim: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  const bool progression = o.levelFrom == 0;
  const bool sharded = !o.shard.Whole();
  if (progression && sharded) {
    std::fprintf(stderr,
                 "deadhaul sim: --shard needs --levels (a progression's games follow "
                 "one another on one save)\n");
    return 2;
  }
  std::vector<Game> games;
  int position = 0;
  for (int level = progression ? 0 : o.levelFrom; level <= (progression ? 0 : o.levelTo); ++level)
    for (int i = 0; i < o.runs; ++i, ++position) {
      if (!o.shard.Holds(position)) continue;
      Game g;
      g.index = position;
      g.level = level;
      g.seed = SimSeeds::RunSeed(o.seed, static_cast<std::uint64_t>(g.index));
      // A progression plays every game on the one save; a level's games each get a fresh one.
      g.folder = (out / "games" / (progression ? "progression" : std::to_string(g.index))).string();
      games.push_back(g);
    }
  SimShardManifest manifest;
  if (sharded) {
    const std::string content = RunContentLoader::DefaultDirectory();
    manifest = SimShardManifest::For(o, SimBuild::Fingerprint(program, content));
    if (manifest.build.empty() || !WriteManifest(out, manifest)) {
      std::fprintf(stderr,
                   "deadhaul sim: cannot write %s/%s (or read the program and content "
                   "it names)\n",
                   out.c_str(), SimShardManifest::kFileName);
      return 1;
    }
  }

  std::vector<ordered_json> records;
  Speed speed;
  ProgressBar bar(static_cast<int>(games.size()));
  const int workers = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  if (progression) {
    // One save played run after run: each game waits for the one before it.
    fs::remove_all(games.empty() ? fs::path() : fs::path(games[0].folder), ec);
    for (const Game& g : games) {
      SimJob job{WorkerArgs(o, g.seed, g.folder), g.folder};
      auto r = SimWorkerPool::RunInWorkers(SimWorkerProtocol::WorkerProgram(program),
                                           {SimWorkerProtocol::kCommand}, {job}, 1, o.timeoutSec,
                                           nullptr);
      json report = ReadReport(g.folder + "/report.json");
      speed.Add(r[0], report);
      fs::remove(g.folder + "/report.json", ec);
      const json run = TheRun(report);
      const int level = run.is_object() && run.contains("level") && run["level"].is_number_integer()
                            ? run["level"].get<int>()
                            : 0;
      records.push_back(SimSummary::RunRecord(g.index, g.seed, level, run, Failure(r[0], report)));
      bar.Show(g.index + 1);
    }
    // The one save stays, with the last log, if any game failed.
    const bool allFinished = std::none_of(records.begin(), records.end(),
                                          [](const auto& r) { return r.contains("failure"); });
    if (o.cleanGames && allFinished && !games.empty()) fs::remove_all(games[0].folder, ec);
  } else {
    // A level's save is the same for all its games: written (and its key derived) once, then
    // copied, so the workers do not wait seconds for a thousand saves written one by one.
    std::map<int, fs::path> levelSaves;
    std::vector<SimJob> jobs;
    for (const Game& g : games) {
      fs::path& save = levelSaves[g.level];
      if (save.empty()) {
        save = out / "games" / ("level-" + std::to_string(g.level) + "-save");
        fs::remove_all(save, ec);
        if (!LevelSave::Write(save, g.level)) {
          std::fprintf(stderr, "deadhaul sim: cannot write the level-%d save in %s\n", g.level,
                       save.c_str());
          return 1;
        }
      }
      // Copied into the game's folder as the game starts.
      jobs.push_back({WorkerArgs(o, g.seed, g.folder), g.folder, save.string()});
    }
    auto results = SimWorkerPool::RunInWorkers(
        SimWorkerProtocol::WorkerProgram(program), {SimWorkerProtocol::kCommand}, jobs, workers,
        o.timeoutSec, [&](int done, int) { bar.Show(done); });
    for (const auto& [level, save] : levelSaves) fs::remove_all(save, ec);
    for (std::size_t j = 0; j < games.size(); ++j) {
      const Game& g = games[j];
      json report = ReadReport(g.folder + "/report.json");
      speed.Add(results[j], report);
      const char* failure = Failure(results[j], report);
      records.push_back(SimSummary::RunRecord(g.index, g.seed, g.level, TheRun(report), failure));
      // A failed game's folder stays: its log tells what went wrong.
      if (o.cleanGames && !*failure) fs::remove_all(g.folder, ec);
    }
  }

  std::string lines;
  for (const ordered_json& r : records) lines += r.dump() + "\n";
  // Summarised from the lines as written, exactly as a merge of shards reads them back.
  std::vector<ordered_json> written;
  for (const ordered_json& r : records) {
    written.emplace_back();
    SimSummary::ParseRecord(r.dump(), written.back());
  }
  ordered_json summary = SimSummary::Document(written, o);
  // The speed depends on the machine and the number of workers, so it has a file of its own
  // and the summary stays the same whatever ran it.
  ordered_json pace = speed.Json(progression ? 1 : workers);
  pace["ragdolls"] = o.ragdolls;
  if (o.cleanGames) fs::remove(out / "games", ec);  // only once empty
  // A shard's summary would be a part's; the merge writes the whole one.
  const bool wrote = WriteText(out / "runs.jsonl", lines) &&
                     (sharded || WriteText(out / "summary.json", summary.dump(2) + "\n")) &&
                     WriteText(out / "speed.json", pace.dump(2) + "\n");
  if (wrote && sharded) {
    manifest.complete = true;
    manifest.games = static_cast<int>(records.size());
    manifest.runsHash = StateHash::Hex(SimBuild::Fnv1a(lines));
  }
  if (!wrote || (sharded && !WriteManifest(out, manifest))) {
    std::fprintf(stderr, "deadhaul sim: cannot write into %s\n", out.c_str());
    return 1;
  }
  if (sharded)
    std::fprintf(stderr,
                 "deadhaul sim: shard %s: %zu games in %s/runs.jsonl; once every shard is "
                 "done, deadhaul sim merge OUT DIR... writes the summary\n",
                 o.shard.Name().c_str(), records.size(), out.c_str());
  else
    std::fprintf(stderr, "deadhaul sim: %zu games; %s/runs.jsonl and %s/summary.json written\n",
                 records.size(), out.c_str(), out.c_str());
  const auto failed = std::count_if(records.begin(), records.end(),
                                    [](const ordered_json& r) { return r.contains("failure"); });
  std::fprintf(stderr,
               "deadhaul sim: %.0f runs/min, %.0f simulated s per wall s, %.0f per CPU s of "
               "the %d workers\n",
               pace["runsPerMinute"].get<double>(), pace["simulatedPerWallSecond"].get<double>(),
               pace["simulatedPerCpuSecond"].get<double>(), pace["workers"].get<int>());
  const int plotted = o.plots && !sharded ? SimPlot::Draw(out.string()) : 0;
  // Failed games show only inside the files otherwise: a script must see them in the status.
  if (failed > 0) {
    std::fprintf(stderr,
                 "deadhaul sim: %ld of %zu games failed (their \"failure\" in %s/runs.jsonl)\n",
                 static_cast<long>(failed), records.size(), out.c_str());
    return 1;
  }
  return plotted;
}
