#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "sim/LevelSave.h"
#include "sim/SimOptions.h"
#include "sim/SimSeeds.h"
#include "sim/SimWorkerPool.h"
#include "sim/SimWorkerProtocol.h"
#include "sim/Simulation.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

namespace {

// A worker in shell that answers by the job's text: hangs, crashes, fails with 3, or plays;
// each job also notes the worker's process id, so the test sees which process played it.
std::vector<std::string> ShellWorker(const std::string& pids) {
  const std::string script =
      "while read -r job <&3; do echo $$ >> '" + pids +
      "'; case \"$job\" in "
      "*hang*) sleep 30 ;; *crash*) kill -9 $$ ;; *fails*) echo '3 0.25' >&4 ;; "
      "*) echo '0 0.5' >&4 ;; esac; done";
  return {"-c", script};
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace

TEST(SimWorkerPool, AWorkerPlaysJobsInTurnAndACrashOrHangTakesOnlyItsJob) {
  TempFolder d("simworkers");
  auto job = [&](const char* name) { return SimJob{{name}, d / name}; };
  const std::vector<SimJob> jobs = {job("ok-a"),  job("hang"), job("ok-b"), job("fails"),
                                    job("crash"), job("ok-c"), job("ok-d")};
  int calls = 0;
  auto results = SimWorkerPool::RunInWorkers("/bin/sh", ShellWorker(d / "pids"), jobs, 1, 0.5,
                                             [&](int, int) { ++calls; });
  ASSERT_EQ(results.size(), jobs.size());
  using K = SimJobResult::Kind;
  struct Case {
    int job;
    K kind;
    int code;
    double cpu;
  };
  for (auto [i, kind, code, cpu] :
       {Case{0, K::Finished, 0, 0.5}, Case{1, K::TimedOut, 0, -1}, Case{2, K::Finished, 0, 0.5},
        Case{3, K::Finished, 3, 0.25}, Case{4, K::Crashed, 9, -1}, Case{5, K::Finished, 0, 0.5},
        Case{6, K::Finished, 0, 0.5}}) {
    EXPECT_EQ(results[i].kind, kind) << jobs[i].folder;
    EXPECT_EQ(results[i].exitCode, code) << jobs[i].folder;
    if (cpu >= 0) EXPECT_DOUBLE_EQ(results[i].cpuSeconds, cpu) << jobs[i].folder;
  }
  EXPECT_EQ(calls, 7);
  // One worker played on until it hung, its successor until it crashed, a third the rest.
  const auto p = Lines(d / "pids");
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(std::vector<std::string>({p[0], p[0], p[2], p[2], p[2], p[5], p[5]}), p);
  EXPECT_EQ(std::set<std::string>(p.begin(), p.end()).size(), 3u);
}

TEST(SimWorkerPool, OneJobPerWorkerStartsAProcessForEveryJob) {
  TempFolder d("simworkers");
  std::vector<SimJob> jobs;
  for (const char* name : {"a", "b", "c"}) jobs.push_back({{name}, d / name});
  auto results =
      SimWorkerPool::RunInWorkers("/bin/sh", ShellWorker(d / "pids"), jobs, 1, 5.0, nullptr, 1);
  for (const auto& r : results) EXPECT_EQ(r.kind, SimJobResult::Kind::Finished);
  const auto pids = Lines(d / "pids");
  EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 3u);
}

// The games a worker plays one after another must each be the game a fresh process plays: any
// value a game leaves behind in the process (a tally, a saved setting, a random stream, a
// sequence number) would show up in a later game's report.
TEST(SimWorker, AGamePlayedAfterOthersInOneWorkerMatchesItsGameInAFreshProcess) {
  TempFolder d("simworker");
  SimOptions o;
  struct Game {
    int level;
    std::uint64_t index;
    double cap;
    bool ragdolls;
  };
  // The first is stopped mid-run; the ragdolls' game leaves bones behind in its world.
  const std::vector<Game> games = {
      {2, 0, 70.0, true}, {1, 1, 3600.0, false}, {2, 2, 50.0, false}, {1, 3, 3600.0, false}};
  // As the simulator does: a level's save written once, copied into each game's folder.
  for (int level : {1, 2})
    ASSERT_TRUE(LevelSave::Write(d / ("level-" + std::to_string(level)), level));
  auto jobsIn = [&](const std::string& tag, std::size_t from) {
    std::vector<SimJob> jobs;
    for (std::size_t i = from; i < games.size(); ++i) {
      const std::string folder = d / (tag + std::to_string(i));
      o.gameSecondsCap = games[i].cap;
      o.ragdolls = games[i].ragdolls;
      jobs.push_back({Simulation::WorkerArgs(o, SimSeeds::RunSeed(5, games[i].index), folder),
                      folder, d / ("level-" + std::to_string(games[i].level))});
    }
    return jobs;
  };
  // In turn in the headless program the simulator uses, fresh in the full game program.
  const std::vector<std::string> worker = {SimWorkerProtocol::kCommand};
  ASSERT_EQ(SimWorkerProtocol::WorkerProgram(DEADHAUL_BINARY), DEADHAUL_HEADLESS_BINARY);
  auto inTurn = SimWorkerPool::RunInWorkers(DEADHAUL_HEADLESS_BINARY, worker, jobsIn("turn", 0), 1,
                                            120.0, nullptr);
  auto fresh = SimWorkerPool::RunInWorkers(DEADHAUL_BINARY, worker, jobsIn("fresh", 1), 1, 120.0,
                                           nullptr, 1);
  for (const auto& r : inTurn) EXPECT_EQ(r.kind, SimJobResult::Kind::Finished);
  for (const auto& r : fresh) EXPECT_EQ(r.kind, SimJobResult::Kind::Finished);
  for (std::size_t i = 1; i < games.size(); ++i) {
    const std::string inTurnReport =
        ReadTextFile(d / ("turn" + std::to_string(i) + "/report.json"));
    ASSERT_FALSE(inTurnReport.empty()) << i;
    EXPECT_EQ(inTurnReport, ReadTextFile(d / ("fresh" + std::to_string(i) + "/report.json"))) << i;
    EXPECT_EQ(ReadTextFile(d / ("turn" + std::to_string(i) + "/log.txt")),
              ReadTextFile(d / ("fresh" + std::to_string(i) + "/log.txt")))
        << i;
  }
}
