/*
 * Runs whole simulations through the game program and compares the files they leave. The main path
 * plays the shards of one simulation into separate folders, merges them, and expects the same runs
 * and summary as a single run with the same seed. The other tests cover merges and options that
 * must be refused, and a worker killed in the middle of a game. That last one needs the simulation
 * running beside the test, so it starts it in the background and finds the worker through /proc.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "sim/SimSeeds.h"
#include "sim/SimWorkerProtocol.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

using program::Result;
namespace fs = std::filesystem;

namespace {

Result Sim(const std::string& args) { return program::Game("sim " + args); }

// The first child of `parent` that is already a game worker (its arguments read, not the fork's).
pid_t WorkerOf(pid_t parent, std::string& cmdline) {
  // Processes are the entries of /proc whose names are all digits; the rest are skipped.
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadTextFile(e.path() / "stat");
    // The line reads "pid (name) state ppid ...", and the name may itself hold spaces or brackets.
    // Searching from the end finds the bracket that closes it: "42 (a) b) S 7" still gives state S
    // and parent 7.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != parent)
      continue;
    cmdline = ReadTextFile(e.path() / "cmdline");
    // Between fork and exec a child still shows its parent's arguments, so being a child is not
    // enough; the worker command must be among them. When no child passes, cmdline keeps the text
    // of the last one read.
    if (cmdline.find(SimWorkerProtocol::kCommand) != std::string::npos) return std::stoi(name);
  }
  return -1;
}

}  // namespace

TEST(SimulationShards, ShardsMergeIntoExactlyWhatOneMachinePlays) {
  TempFolder d("shards");
  // The seed is kept apart because shard 2 is played again below with another one.
  const std::string game = "--runs 3 --levels 1-2 --game-seconds 90 --no-plots ";
  const std::string opts = game + "--seed 21 ";
  Result local = Sim(opts + "--jobs 3 --out '" + d / "local" + "'");
  ASSERT_EQ(local.code, 0) << local.out;
  // Shards with other numbers of workers, given to the merge out of order.
  for (int k = 1; k <= 4; ++k) {
    // The shard's number doubles as its number of workers, so the shards run with 1, 2, 3 and 4
    // jobs and the merge still has to match the 3 jobs of the local run.
    Result r = Sim(opts + "--jobs " + std::to_string(k) + " --shard " + std::to_string(k) +
                   "/4 --out '" + d / ("s" + std::to_string(k)) + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    // A shard holds only part of each level's games, so the summary is left to the merge.
    EXPECT_FALSE(fs::exists(d / ("s" + std::to_string(k)) + "/summary.json")) << k;
  }
  // Game i goes to shard i % 4 + 1. Of the 3 * 2 = 6 games, shards 1 and 2 hold two each and
  // shards 3 and 4 one each.
  const std::string first = ReadTextFile(d / "s1/runs.jsonl");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);  // games 0 and 4
  const std::string shards =
      "'" + d / "s3" + "' '" + d / "s1" + "' '" + d / "s4" + "' '" + d / "s2" + "'";
  Result merged = Sim("merge --no-plots '" + d / "merged" + "' " + shards);
  ASSERT_EQ(merged.code, 0) << merged.out;
  const std::string runs = ReadTextFile(d / "local/runs.jsonl");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 6);
  // Without this check two runs whose games all failed alike would also compare as equal.
  EXPECT_EQ(runs.find("failure"), std::string::npos) << runs;
  // Compared as text, so the merge must also put the games back in the order of their index,
  // though shard 3 was given first.
  EXPECT_EQ(ReadTextFile(d / "merged/runs.jsonl"), runs);
  EXPECT_EQ(ReadTextFile(d / "merged/summary.json"), ReadTextFile(d / "local/summary.json"));
  // Only the counts are checked here; the speed file is not compared with the local run's.
  const auto speed = nlohmann::json::parse(ReadTextFile(d / "merged/speed.json"));
  EXPECT_EQ(speed["games"], 6);
  EXPECT_EQ(speed["byShard"].size(), 4u);

  // Without shard 4, or with shard 2 of another seed, the merge refuses and names it.
  Result short_ = Sim("merge --no-plots '" + d / "m2" + "' '" + d / "s1" + "' '" + d / "s2" +
                      "' '" + d / "s3" + "'");
  EXPECT_EQ(short_.code, 1);
  EXPECT_NE(short_.out.find("shard 4/4 is missing"), std::string::npos) << short_.out;
  EXPECT_FALSE(fs::exists(d / "m2/summary.json"));
  // Plays shard 2 again into the same folder, so the list in `shards` now names three shards of
  // seed 21 and one of seed 22.
  ASSERT_EQ(Sim(game + "--seed 22 --shard 2/4 --out '" + d / "s2" + "'").code, 0);
  Result other = Sim("merge --no-plots '" + d / "m3" + "' " + shards);
  EXPECT_EQ(other.code, 1);
  EXPECT_NE(other.out.find("shard 2/4 (" + d / "s2" + ") does not belong with"), std::string::npos)
      << other.out;
  EXPECT_NE(other.out.find("--seed 22, not 21"), std::string::npos) << other.out;
}

TEST(SimulationShards, ShardOptionsThatCannotWorkAreRefused) {
  TempFolder d("shardopts");
  struct Case {
    const char* args;
    const char* says;
  };
  // One case for a missing --levels, one for a shard number above the count, and one for a text
  // without a slash.
  for (auto c : {Case{"--runs 2 --shard 1/2", "--shard needs --levels"},
                 Case{"--runs 2 --levels 1 --shard 3/2", "K must be 1 to N"},
                 Case{"--runs 2 --levels 1 --shard 2", "expects K/N"}}) {
    Result r = Sim(std::string(c.args) + " --no-plots --out '" + d / "out" + "'");
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    // The refusal must come before any game is recorded. The cases share one output folder, so a
    // file left by one would fail the later ones as well.
    EXPECT_FALSE(fs::exists(d / "out/runs.jsonl")) << c.args;
  }
  // The one folder given is taken as the output, which leaves no shard to merge.
  Result none = Sim("merge '" + d / "m" + "'");
  EXPECT_NE(none.code, 0);
  EXPECT_NE(none.out.find("DIR is required"), std::string::npos) << none.out;
}

TEST(SimulationShards, AWorkerKilledFromOutsideIsReportedWithItsSeedAndTheShardGoesOn) {
  TempFolder d("shardkill");
  // Used for shard 2/2 further down. These settings must stay equal to the list given to the
  // background run, or the merge would refuse the two shards.
  const std::string opts = "--runs 4 --levels 2 --seed 5 --jobs 1 --no-plots ";
  // Shard 1/2 holds games 0 and 2; the first worker plays game 0 first.
  const std::string out = d / "s1";
  // With one job there is a single worker at a time, so the worker found below is the one playing
  // game 0.
  program::Background sim({"sim", "--runs", "4", "--levels", "2", "--seed", "5", "--jobs", "1",
                           "--no-plots", "--shard", "1/2", "--clean", "--out", out});
  ASSERT_GT(sim.Pid(), 0);
  std::string cmdline;
  pid_t game = -1;
  // A worker opens its game's log as it starts the game: killed before, it had none to lose.
  for (int i = 0; i < 2000 && game < 0; ++i) {
    // The log is looked for first and the worker only once it exists. The loop sleeps 5 ms at a
    // time for at most 2000 rounds, about 10 seconds, before the test gives up.
    game = fs::exists(out + "/games/0/log.txt") ? WorkerOf(sim.Pid(), cmdline) : -1;
    if (game < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(game, 0) << "the simulation started no game";
  // SIGKILL cannot be caught, so the worker has no chance to finish its report or answer the
  // simulation.
  kill(game, SIGKILL);
  ASSERT_GE(sim.Wait(), 0) << "the simulation itself must exit";
  // The worker was playing its first game, game 0, when it was killed.
  const std::uint64_t killed = SimSeeds::RunSeed(5, 0);

  const std::string runs = ReadTextFile(out + "/runs.jsonl");
  const std::size_t eol = runs.find('\n');
  ASSERT_NE(eol, std::string::npos) << runs;
  const auto first = nlohmann::json::parse(runs.substr(0, eol));
  // Parsing all that follows the first line also proves there is no third record, because the
  // parser throws on anything but whitespace after the object.
  const auto second = nlohmann::json::parse(runs.substr(eol + 1));
  EXPECT_EQ(first["seed"], killed);
  EXPECT_EQ(first["failure"], "crashed");
  EXPECT_EQ(second["index"], 2);
  // A result here means that game 2 was played to its end after the first worker had died.
  EXPECT_TRUE(second.contains("result")) << runs;
  // --clean took the finished game's folder away and left the dead one's, for its log.
  EXPECT_TRUE(fs::exists(out + "/games/0/log.txt"));
  EXPECT_FALSE(fs::exists(out + "/games/2"));
  // The shard finished, so it merges; the summary lists the game that died, with its seed.
  ASSERT_EQ(Sim(opts + "--shard 2/2 --out '" + d / "s2" + "'").code, 0);
  Result merged = Sim("merge --no-plots '" + d / "m" + "' '" + out + "' '" + d / "s2" + "'");
  ASSERT_EQ(merged.code, 0) << merged.out;
  const auto summary = nlohmann::json::parse(ReadTextFile(d / "m/summary.json"));
  // Level 2 is the only level played, so it comes first in the list. All four games are counted,
  // but only the three that gave a report count as runs.
  EXPECT_EQ(summary["levels"][0]["games"], 4);
  EXPECT_EQ(summary["levels"][0]["runs"], 3);
  ASSERT_EQ(summary["levels"][0]["failures"].size(), 1u);
  EXPECT_EQ(summary["levels"][0]["failures"][0]["seed"], killed);
  EXPECT_EQ(summary["levels"][0]["failures"][0]["failure"], "crashed");
}
