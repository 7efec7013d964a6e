/*
 * Tests the simulator from its arithmetic up to a whole run. The summary tests turn made-up
 * reports into records with RunRecord and give those to Summarize, so every expected figure can be
 * worked out by hand. The pool tests run small shell scripts as jobs, which makes hangs, crashes
 * and exit codes come on demand. The last test passes a shell script to Simulation::Run as the
 * game program and checks the exit code, the message and when the folders appear.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"
#include "sim/SimWorkerPool.h"
#include "sim/Simulation.h"
#include "support/TempFolder.h"

using nlohmann::json;
using nlohmann::ordered_json;

TEST(SimSummary, WilsonIntervalAtTheEdgesAndTheMiddle) {
  struct Case {
    int wins, n;
    double lo, hi;
  };
  // With no wins in 10 games the upper end is z² / (n + z²) = 3.84 / 13.84 = 0.2775, and ten wins
  // mirror it. No games at all must give the whole range 0 to 1 and not a division by zero.
  for (auto c : {Case{0, 10, 0.0, 0.2775}, Case{5, 10, 0.2366, 0.7634}, Case{10, 10, 0.7225, 1.0},
                 Case{0, 0, 0.0, 1.0}}) {
    auto [lo, hi] = SimSummary::Wilson95(c.wins, c.n);
    EXPECT_NEAR(lo, c.lo, 1e-4) << c.wins << "/" << c.n;
    EXPECT_NEAR(hi, c.hi, 1e-4) << c.wins << "/" << c.n;
  }
}

TEST(SimSummary, FailedGamesAreListedWithTheirSeedAndLeftOutOfTheRates) {
  // This report has no waveAtEnd, no fightAtEnd and no car speed, so it also tests a record made
  // from missing fields.
  json win = {{"result", "win"},
              {"wavesCleared", 5},
              {"gameSeconds", 200.0},
              {"ballsPerPuzzle", {10, 20}},
              {"cardsBought", {"Shotgun", "MaxHP"}},
              {"rewardCoins", 1500},
              {"rewardGas", 10},
              {"car", {{"hp", 70}}}};
  json loss = {{"result", "loss"},
               {"wavesCleared", 2},
               {"gameSeconds", 100.0},
               {"ballsPerPuzzle", {30}},
               {"cardsBought", {"Shotgun"}},
               {"rewardCoins", 600},
               {"rewardGas", 1},
               {"waveAtEnd", 3},
               {"fightAtEnd", true},
               {"car", {{"hp", -4}, {"speed", 2.5}}}};
  // The arguments are index, seed, level, report and failure. Level 1 gets a win, a loss and a
  // game that timed out; level 2 gets one win.
  std::vector<ordered_json> runs = {SimSummary::RunRecord(0, 11, 1, win, ""),
                                    SimSummary::RunRecord(1, 12, 1, loss, ""),
                                    SimSummary::RunRecord(2, 13, 1, json::object(), "timedOut"),
                                    SimSummary::RunRecord(3, 14, 2, win, "")};
  // Where a run ended, to tell a loss in a fight from one after it.
  EXPECT_EQ(runs[1]["waveAtEnd"], 3);
  EXPECT_EQ(runs[1]["fightAtEnd"], true);
  EXPECT_EQ(runs[1]["carSpeed"], 2.5);
  // The car's health is taken out of its nested object and kept below zero, not raised to 0.
  EXPECT_EQ(runs[1]["carHp"], -4);
  // The winning report does not say whether a fight was on, and the record then says false.
  EXPECT_EQ(runs[0]["fightAtEnd"], false);
  ordered_json s = SimSummary::Summarize(runs);
  ASSERT_EQ(s["levels"].size(), 2u);
  const ordered_json& l1 = s["levels"][0];
  EXPECT_EQ(l1["level"], 1);
  // The game that timed out is no run, so the win rate is 1 of 2 and not 1 of 3.
  EXPECT_EQ(l1["runs"], 2);
  EXPECT_EQ(l1["wins"], 1);
  EXPECT_DOUBLE_EQ(l1["winRate"].get<double>(), 0.5);
  // (200 + 100) / 2; a failed game counted as 0 seconds would pull this down to 100.
  EXPECT_DOUBLE_EQ(l1["gameSeconds"]["mean"].get<double>(), 150.0);
  EXPECT_DOUBLE_EQ(l1["ballsPerPuzzleByWave"][0]["mean"].get<double>(), 20.0);
  // Only the winner reached a second puzzle, so its 20 stands alone. Counting the loser as 0 would
  // give 10.
  EXPECT_DOUBLE_EQ(l1["ballsPerPuzzleByWave"][1]["mean"].get<double>(), 20.0);
  // The share is of all cards bought, not of runs: Shotgun, MaxHP and Shotgun again make 2 of 3.
  EXPECT_NEAR(l1["cardPickFrequency"]["Shotgun"].get<double>(), 2.0 / 3.0, 1e-9);
  ASSERT_EQ(l1["failures"].size(), 1u);
  EXPECT_EQ(l1["failures"][0]["seed"], 13);
  EXPECT_EQ(l1["failures"][0]["failure"], "timedOut");
  EXPECT_EQ(s["levels"][1]["wins"], 1);
}

TEST(SimSeeds, EveryGameGetsItsOwnSeedFromTheSimulationSeed) {
  // A set drops duplicates, so 1000 entries mean that no two of the 1000 games share a seed.
  std::set<std::uint64_t> seen;
  for (std::uint64_t i = 0; i < 1000; ++i) seen.insert(SimSeeds::RunSeed(7, i));
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_NE(SimSeeds::RunSeed(7, 0), SimSeeds::RunSeed(8, 0));
}

TEST(SimWorkerPool, CrashesAndHangsAreReportedInJobOrderAndTheRestRuns) {
  TempFolder folder("simpool");
  const std::string dir = folder.path.string();
  auto sh = [&](const char* script, const char* name) {
    return SimJob{{"-c", script}, dir + "/" + name};
  };
  // The job that hangs stands first and outlasts the others, so results stored in the order of
  // finishing would come out wrong.
  std::vector<SimJob> jobs = {sh("sleep 30", "hang"), sh("exit 3", "fails"),
                              sh("kill -9 $$", "crash"), sh("echo fine", "ok")};
  int calls = 0;
  // Two jobs run at a time with a limit of half a second. The hanging job holds one place until
  // then while the other three pass through the second.
  auto results = SimWorkerPool::Run("/bin/sh", jobs, 2, 0.5, [&](int, int) { ++calls; });
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].kind, SimJobResult::Kind::TimedOut);
  EXPECT_EQ(results[1].kind, SimJobResult::Kind::Finished);
  // A non-zero exit code still counts as finished; judging the code is left to the caller.
  EXPECT_EQ(results[1].exitCode, 3);
  EXPECT_EQ(results[2].kind, SimJobResult::Kind::Crashed);
  // For a crash, exitCode carries the number of the signal, here the 9 the script sends itself.
  EXPECT_EQ(results[2].exitCode, 9);
  EXPECT_EQ(results[3].kind, SimJobResult::Kind::Finished);
  EXPECT_EQ(results[3].exitCode, 0);
  EXPECT_EQ(calls, 4);
}

TEST(SimSummary, QuartilesAreLinearBetweenRanks) {
  struct Case {
    std::vector<double> sorted;
    double q1, median, q3;
  };
  // The rank is q * (n - 1), with a straight line between neighbours. For 1 2 3 4 the first
  // quartile has rank 0.25 * 3 = 0.75, which gives 1 + 0.75 = 1.75. A single value is its own
  // quartile, and an empty list gives 0.
  for (const Case& c :
       {Case{{7}, 7, 7, 7}, Case{{1, 2}, 1.25, 1.5, 1.75}, Case{{1, 2, 3, 4}, 1.75, 2.5, 3.25},
        Case{{10, 20, 30, 40, 100}, 20, 30, 40}, Case{{}, 0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.25), c.q1) << c.sorted.size();
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.5), c.median) << c.sorted.size();
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.75), c.q3) << c.sorted.size();
  }
  EXPECT_DOUBLE_EQ(SimSummary::Quantile({3, 9}, 0.0), 3);
  // At q = 1 the rank is the last index itself, where there is no next value to blend with.
  EXPECT_DOUBLE_EQ(SimSummary::Quantile({3, 9}, 1.0), 9);
}

TEST(SimSummary, EachLevelCountsItsGamesAndSpreadsRunLengthAndBallsOverAllPuzzles) {
  auto game = [](double seconds, json balls) {
    return json{{"result", "win"}, {"gameSeconds", seconds}, {"ballsPerPuzzle", balls}};
  };
  // Run lengths given out of order, and puzzles spread over games and waves.
  std::vector<ordered_json> runs = {SimSummary::RunRecord(0, 1, 3, game(400, {5, 50}), ""),
                                    SimSummary::RunRecord(1, 2, 3, game(100, {10}), ""),
                                    SimSummary::RunRecord(2, 3, 3, json::object(), "crashed"),
                                    SimSummary::RunRecord(3, 4, 3, game(200, {20, 40, 30}), ""),
                                    SimSummary::RunRecord(4, 5, 3, game(300, json::array()), "")};
  // The list holds only levels that were played, so level 3 comes first. Its crashed game counts
  // in games but not in runs.
  const ordered_json l = SimSummary::Summarize(runs)["levels"][0];
  EXPECT_EQ(l["games"], 5);
  EXPECT_EQ(l["runs"], 4);
  const ordered_json& secs = l["gameSeconds"];
  // Sorted, the lengths are 100 200 300 400. Rank 0.75 gives 175, rank 1.5 gives 250 and rank 2.25
  // gives 325. The game without puzzles still adds its 300 seconds.
  EXPECT_DOUBLE_EQ(secs["q1"].get<double>(), 175.0);
  EXPECT_DOUBLE_EQ(secs["median"].get<double>(), 250.0);
  EXPECT_DOUBLE_EQ(secs["q3"].get<double>(), 325.0);
  // Six puzzles: 5 10 20 30 40 50.
  const ordered_json& balls = l["ballsPerPuzzle"];
  EXPECT_DOUBLE_EQ(balls["min"].get<double>(), 5.0);
  // Rank 0.25 * 5 = 1.25 lies a quarter of the way from 10 to 20, and rank 3.75 below gives 30 +
  // 7.5 = 37.5.
  EXPECT_DOUBLE_EQ(balls["q1"].get<double>(), 12.5);
  EXPECT_DOUBLE_EQ(balls["median"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(balls["q3"].get<double>(), 37.5);
  EXPECT_DOUBLE_EQ(balls["max"].get<double>(), 50.0);
  // Two games had a second puzzle, with 50 and 40 balls; the games that had none are left out.
  EXPECT_DOUBLE_EQ(l["ballsPerPuzzleByWave"][1]["median"].get<double>(), 45.0);
}

// 10,000 games made every game's folder (118 MB) before the first one played.
TEST(SimWorkerPool, EachGamesFolderIsMadeAsTheGameStartsFromItsCopy) {
  TempFolder folder("simfolders");
  const std::filesystem::path dir = folder.path;
  const std::filesystem::path save = dir / "level-save";
  std::filesystem::create_directories(save / "SaveStore");
  std::ofstream(save / "SaveStore" / "GameData.json") << "saved";
  std::vector<SimJob> jobs;
  for (int i = 0; i < 4; ++i) {
    // Passed after the script, the folder becomes $0 in the shell. The script ends with the test
    // for the saved file, so its exit code tells whether the copy was there.
    const std::string folder = (dir / "games" / std::to_string(i)).string();
    // Each game counts the game folders there are when it starts, and checks its copy.
    jobs.push_back({{"-c", "ls \"$0\"/.. | wc -l; test -f \"$0\"/SaveStore/GameData.json", folder},
                    folder,
                    save.string()});
  }
  // Makes the last game's folder ahead of time, with a file in it that is not part of the save.
  std::filesystem::create_directories(jobs[3].folder);
  std::ofstream(jobs[3].folder + "/stale") << "from an earlier simulation";
  // One job at a time keeps the counts exact; with more, a game could see its neighbour's folder
  // or miss it.
  auto results = SimWorkerPool::Run("/bin/sh", jobs, 1, 10.0, nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].kind, SimJobResult::Kind::Finished);
    EXPECT_EQ(results[i].exitCode, 0) << "the save was copied in";
    std::ifstream log(jobs[i].folder + "/log.txt");
    // Game 0 sees its own folder and game 3's, so 2; game 1 sees 3 and game 2 sees 4. Game 3 also
    // sees 4, because its folder was already counted.
    int seen = 0;
    log >> seen;
    // Game 3's folder was there from an earlier simulation; the others come one by one.
    EXPECT_EQ(seen, i < 3 ? i + 2 : 4);
  }
  EXPECT_FALSE(std::filesystem::exists(jobs[3].folder + "/stale")) << "a copy replaces the folder";
}

// Every game could fail (all timed out, or none ran) and `deadhaul sim` still exited 0.
TEST(Simulation, ExitsWithAFailureAndACountWhenAnyGameFailed) {
  TempFolder folder("simfail");
  const std::filesystem::path dir = folder.path;
  // A stand-in for the game's worker (SimWorkerProtocol): for each game it is handed it counts
  // what is in the games folder as the game starts, then writes a one-run report, except for
  // game 1, which fails.
  const std::filesystem::path program = dir / "game.sh";
  // Jobs arrive as lines on descriptor 3, and each is answered on descriptor 4 with an exit code
  // and a time. The sed command cuts the report's path out of the job, and that path leads to the
  // game's folder. Game 1 answers with code 1 and writes no report, yet the loop goes on to the
  // next job.
  std::ofstream(program)
      << "#!/bin/sh\n"
         "while read -r job <&3; do\n"
         "  report=$(printf '%s' \"$job\" | sed 's/.*\"--report\",\"\\([^\"]*\\)\".*/\\1/')\n"
         "  ls \"$(dirname \"$report\")/..\" | wc -l > \"$(dirname \"$report\")/seen\"\n"
         "  case $report in */games/1/*) echo '1 0' >&4; continue;; esac\n"
         "  echo '{\"runReports\":[{\"result\":\"win\"}]}' > \"$report\"\n"
         "  echo '0 0' >&4\n"
         "done\n";
  // The pool starts this file as a program, so it must be executable.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  struct Case {
    int runs;
    int code;
    const char* said;
  };
  // A single run has only game 0, which succeeds; three runs include the failing game 1. The empty
  // text in the first case matches any output, so only its exit code is tested.
  for (const Case c : {Case{1, 0, ""}, Case{3, 1, "deadhaul sim: 1 of 3 games failed"}}) {
    SimOptions o;
    o.runs = c.runs;
    o.levelFrom = o.levelTo = 1;
    // Each case gets its own output folder, so the counts of the second are not raised by folders
    // of the first.
    o.out = (dir / ("out" + std::to_string(c.runs))).string();
    // The counts below need the games to start strictly one after another.
    o.jobs = 1;
    o.plots = false;
    ::testing::internal::CaptureStderr();
    const int code = Simulation::Run(o, program.string());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The last game saw the level's save and the folders of the games so far, itself included.
    int seen = 0;
    std::ifstream(o.out + "/games/" + std::to_string(c.runs - 1) + "/seen") >> seen;
    // Three runs give three game folders and the level's save, so 4. With a single run the last
    // game is also the first, and both checks expect 2.
    EXPECT_EQ(seen, c.runs + 1);
    std::ifstream(o.out + "/games/0/seen") >> seen;
    EXPECT_EQ(seen, 2) << "the first game saw folders of games still to come";
  }
  // None of the games ran.
  SimOptions o;
  o.runs = 2;
  o.levelFrom = o.levelTo = 1;
  o.out = (dir / "none").string();
  o.plots = false;
  ::testing::internal::CaptureStderr();
  // A program that cannot be started must not end the simulation early: both games are still
  // counted as failed and the exit code is 1.
  EXPECT_EQ(Simulation::Run(o, (dir / "no-such-program").string()), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("2 of 2 games failed"),
            std::string::npos);
}
