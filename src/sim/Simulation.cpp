#include "sim/Simulation.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "sim/LevelSave.h"
#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"
#include "sim/SimWorkerPool.h"
#include "sim/SimWorkerProtocol.h"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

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
  void Show(int done) {
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = secs > 0 ? done / secs : 0.0;
    const double left = rate > 0 ? (total_ - done) / rate : 0.0;
    const int width = 30, filled = total_ ? width * done / total_ : width;
    std::string bar(filled, '#');
    bar.resize(width, '.');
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

json ReadReport(const std::string& path) {
  std::ifstream in(path);
  if (!in) return json::object();
  try {
    return json::parse(in);
  } catch (const json::exception&) {
    return json::object();
  }
}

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
  if (report.contains("stateHash")) run["stateHash"] = report["stateHash"];
  return run;
}

// How fast the games ran: simulated game seconds (menu and loading included) against the
// wall time of the whole simulation and the CPU time of its workers.
struct Speed {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double gameSeconds = 0.0, cpuSeconds = 0.0;
  int games = 0;

  void Add(const SimJobResult& r, const json& report) {
    ++games;
    cpuSeconds += r.cpuSeconds;
    if (report.contains("gameSeconds") && report["gameSeconds"].is_number())
      gameSeconds += report["gameSeconds"].get<double>();
  }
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
  return static_cast<bool>(out.flush());
}

int Plot(const fs::path& out) {
  const std::string script = std::string(DEADHAUL_SOURCE_DIR) + "/scripts/plot_sim.py";
  const char* python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string cmd = std::string(python) + " '" + script + "' '" + out.string() + "'";
  if (out.string().find('\'') != std::string::npos) {
    std::fprintf(stderr, "deadhaul sim: plots skipped: the output folder's name has a quote\n");
    return 1;
  }
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "deadhaul sim: the plots could not be drawn (%s); the JSON is written\n",
                 script.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

std::vector<std::string> Simulation::WorkerArgs(const SimOptions& o, std::uint64_t seed,
                                                const std::string& folder) {
  // From the menu, as a player: the bot buys what its policy says, presses Play, plays the
  // run and comes back.
  return {"--headless", "--autoplay", "--scene", "menu", "--runs", "1", "--seed",
          std::to_string(seed), "--data-dir", folder, "--report", folder + "/report.json",
          "--sdk", "none", "--seconds", std::to_string(o.gameSecondsCap), "--bot-policy",
          o.policy, "--ragdolls", o.ragdolls ? "on" : "off"};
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
  std::vector<Game> games;
  for (int level = progression ? 0 : o.levelFrom; level <= (progression ? 0 : o.levelTo); ++level)
    for (int i = 0; i < o.runs; ++i) {
      Game g;
      g.index = static_cast<int>(games.size());
      g.level = level;
      g.seed = SimSeeds::RunSeed(o.seed, static_cast<std::uint64_t>(g.index));
      // A progression plays every game on the one save; a level's games each get a fresh one.
      g.folder = (out / "games" / (progression ? "progression" : std::to_string(g.index))).string();
      games.push_back(g);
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
                                           {SimWorkerProtocol::kCommand}, {job}, 1,
                                           o.timeoutSec, nullptr);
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
      fs::remove_all(g.folder, ec);
      fs::create_directories(g.folder, ec);
      if (!ec) fs::copy(save, g.folder, fs::copy_options::recursive, ec);
      if (ec) {
        std::fprintf(stderr, "deadhaul sim: cannot copy the level-%d save into %s: %s\n",
                     g.level, g.folder.c_str(), ec.message().c_str());
        return 1;
      }
      jobs.push_back({WorkerArgs(o, g.seed, g.folder), g.folder});
    }
    for (const auto& [level, save] : levelSaves) fs::remove_all(save, ec);
    auto results = SimWorkerPool::RunInWorkers(SimWorkerProtocol::WorkerProgram(program),
                                               {SimWorkerProtocol::kCommand}, jobs, workers,
                                               o.timeoutSec,
                                               [&](int done, int) { bar.Show(done); });
    for (const Game& g : games) {
      json report = ReadReport(g.folder + "/report.json");
      speed.Add(results[g.index], report);
      records.push_back(SimSummary::RunRecord(g.index, g.seed, g.level, TheRun(report),
                                              Failure(results[g.index], report)));
    }
  }

  std::string lines;
  for (const ordered_json& r : records) lines += r.dump() + "\n";
  ordered_json summary = SimSummary::Summarize(records);
  summary["mode"] = progression ? "progression" : "levels";
  summary["seed"] = o.seed;
  summary["policy"] = o.policy;
  summary["ragdolls"] = o.ragdolls;
  // The speed depends on the machine and the number of workers, so it has a file of its own
  // and the summary stays the same whatever ran it.
  ordered_json pace = speed.Json(progression ? 1 : workers);
  pace["ragdolls"] = o.ragdolls;
  if (!WriteText(out / "runs.jsonl", lines) ||
      !WriteText(out / "summary.json", summary.dump(2) + "\n") ||
      !WriteText(out / "speed.json", pace.dump(2) + "\n")) {
    std::fprintf(stderr, "deadhaul sim: cannot write into %s\n", out.c_str());
    return 1;
  }
  std::fprintf(stderr, "deadhaul sim: %zu games; %s/runs.jsonl and %s/summary.json written\n",
               records.size(), out.c_str(), out.c_str());
  std::fprintf(stderr,
               "deadhaul sim: %.0f runs/min, %.0f simulated s per wall s, %.0f per CPU s of "
               "the %d workers\n",
               pace["runsPerMinute"].get<double>(), pace["simulatedPerWallSecond"].get<double>(),
               pace["simulatedPerCpuSecond"].get<double>(), pace["workers"].get<int>());
  return o.plots ? Plot(out) : 0;
}
