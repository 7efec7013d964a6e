#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/ProgramRun.h"
#include "sim/SimSeeds.h"

using programrun::ReadFile;
using programrun::Result;
using programrun::Shell;
using programrun::TempDir;
namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string Sim(const std::string& args) {
  return std::string("'") + DEADHAUL_BINARY + "' sim " + args;
}

// The first child of `parent` that is already a game (its arguments read, not the fork's).
pid_t GameOf(pid_t parent, std::string& cmdline) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(e.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != parent)
      continue;
    cmdline = ReadFile(e.path() / "cmdline");
    if (cmdline.find("--headless") != std::string::npos) return std::stoi(name);
  }
  return -1;
}

std::uint64_t SeedIn(const std::string& cmdline) {
  const std::string key = std::string("--seed") + '\0';
  const std::size_t at = cmdline.find(key);
  return at == std::string::npos ? 0 : std::stoull(cmdline.substr(at + key.size()));
}

}  // namespace

TEST(SimulationShards, ShardsMergeIntoExactlyWhatOneMachinePlays) {
  TempDir d("shards");
  const std::string game = "--runs 3 --levels 1-2 --game-seconds 90 --no-plots ";
  const std::string opts = game + "--seed 21 ";
  Result local = Shell(Sim(opts + "--jobs 3 --out '" + d / "local" + "'"));
  ASSERT_EQ(local.code, 0) << local.out;
  // Shards with other numbers of workers, given to the merge out of order.
  for (int k = 1; k <= 4; ++k) {
    Result r = Shell(Sim(opts + "--jobs " + std::to_string(k) + " --shard " + std::to_string(k) +
                         "/4 --out '" + d / ("s" + std::to_string(k)) + "'"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists(d / ("s" + std::to_string(k)) + "/summary.json")) << k;
  }
  const std::string first = ReadFile(d / "s1/runs.jsonl");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);  // games 0 and 4
  const std::string shards =
      "'" + d / "s3" + "' '" + d / "s1" + "' '" + d / "s4" + "' '" + d / "s2" + "'";
  Result merged = Shell(Sim("merge --no-plots '" + d / "merged" + "' " + shards));
  ASSERT_EQ(merged.code, 0) << merged.out;
  const std::string runs = ReadFile(d / "local/runs.jsonl");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 6);
  EXPECT_EQ(runs.find("failure"), std::string::npos) << runs;
  EXPECT_EQ(ReadFile(d / "merged/runs.jsonl"), runs);
  EXPECT_EQ(ReadFile(d / "merged/summary.json"), ReadFile(d / "local/summary.json"));
  const auto speed = nlohmann::json::parse(ReadFile(d / "merged/speed.json"));
  EXPECT_EQ(speed["games"], 6);
  EXPECT_EQ(speed["byShard"].size(), 4u);

  // Without shard 4, or with shard 2 of another seed, the merge refuses and names it.
  Result short_ = Shell(Sim("merge --no-plots '" + d / "m2" + "' '" + d / "s1" + "' '" + d / "s2" +
                            "' '" + d / "s3" + "'"));
  EXPECT_EQ(short_.code, 1);
  EXPECT_NE(short_.out.find("shard 4/4 is missing"), std::string::npos) << short_.out;
  EXPECT_FALSE(fs::exists(d / "m2/summary.json"));
  ASSERT_EQ(Shell(Sim(game + "--seed 22 --shard 2/4 --out '" + d / "s2" + "'")).code, 0);
  Result other = Shell(Sim("merge --no-plots '" + d / "m3" + "' " + shards));
  EXPECT_EQ(other.code, 1);
  EXPECT_NE(other.out.find("shard 2/4 (" + d / "s2" + ") does not belong with"), std::string::npos)
      << other.out;
  EXPECT_NE(other.out.find("--seed 22, not 21"), std::string::npos) << other.out;
}

TEST(SimulationShards, ShardOptionsThatCannotWorkAreRefused) {
  TempDir d("shardopts");
  struct Case {
    const char* args;
    const char* says;
  };
  for (auto c : {Case{"--runs 2 --shard 1/2", "--shard needs --levels"},
                 Case{"--runs 2 --levels 1 --shard 3/2", "K must be 1 to N"},
                 Case{"--runs 2 --levels 1 --shard 2", "expects K/N"}}) {
    Result r = Shell(Sim(std::string(c.args) + " --no-plots --out '" + d / "out" + "'"));
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    EXPECT_FALSE(fs::exists(d / "out/runs.jsonl")) << c.args;
  }
  Result none = Shell(Sim("merge '" + d / "m" + "'"));
  EXPECT_NE(none.code, 0);
  EXPECT_NE(none.out.find("DIR is required"), std::string::npos) << none.out;
}

TEST(SimulationShards, AWorkerKilledFromOutsideIsReportedWithItsSeedAndTheShardGoesOn) {
  TempDir d("shardkill");
  const std::string opts = "--runs 4 --levels 2 --seed 5 --jobs 1 --no-plots ";
  // Shard 1/2 holds games 0 and 2; the first worker is game 0's.
  const std::string binary = DEADHAUL_BINARY, out = d / "s1";
  std::vector<std::string> args = {binary,   "sim",     "--runs", "4", "--levels",   "2",
                                   "--seed", "5",       "--jobs", "1", "--no-plots", "--shard",
                                   "1/2",    "--clean", "--out",  out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t sim = -1;
  ASSERT_EQ(posix_spawn(&sim, binary.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  std::string cmdline;
  pid_t game = -1;
  for (int i = 0; i < 2000 && game < 0; ++i) {
    game = GameOf(sim, cmdline);
    if (game < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(game, 0) << "the simulation started no game";
  kill(game, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(sim, &status, 0), sim);
  ASSERT_TRUE(WIFEXITED(status));
  const std::uint64_t killed = SeedIn(cmdline);
  EXPECT_EQ(killed, SimSeeds::RunSeed(5, 0));

  const std::string runs = ReadFile(out + "/runs.jsonl");
  const std::size_t eol = runs.find('\n');
  ASSERT_NE(eol, std::string::npos) << runs;
  const auto first = nlohmann::json::parse(runs.substr(0, eol));
  const auto second = nlohmann::json::parse(runs.substr(eol + 1));
  EXPECT_EQ(first["seed"], killed);
  EXPECT_EQ(first["failure"], "crashed");
  EXPECT_EQ(second["index"], 2);
  EXPECT_TRUE(second.contains("result")) << runs;
  // --clean took the finished game's folder away and left the dead one's, for its log.
  EXPECT_TRUE(fs::exists(out + "/games/0/log.txt"));
  EXPECT_FALSE(fs::exists(out + "/games/2"));
  // The shard finished, so it merges; the summary lists the game that died, with its seed.
  ASSERT_EQ(Shell(Sim(opts + "--shard 2/2 --out '" + d / "s2" + "'")).code, 0);
  Result merged = Shell(Sim("merge --no-plots '" + d / "m" + "' '" + out + "' '" + d / "s2" + "'"));
  ASSERT_EQ(merged.code, 0) << merged.out;
  const auto summary = nlohmann::json::parse(ReadFile(d / "m/summary.json"));
  EXPECT_EQ(summary["levels"][0]["games"], 4);
  EXPECT_EQ(summary["levels"][0]["runs"], 3);
  ASSERT_EQ(summary["levels"][0]["failures"].size(), 1u);
  EXPECT_EQ(summary["levels"][0]["failures"][0]["seed"], killed);
  EXPECT_EQ(summary["levels"][0]["failures"][0]["failure"], "crashed");
}
