#include <gtest/gtest.h>

#include <set>

#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"
#include "sim/SimWorkerPool.h"

using nlohmann::json;
using nlohmann::ordered_json;

TEST(SimSummary, WilsonIntervalAtTheEdgesAndTheMiddle) {
  struct Case { int wins, n; double lo, hi; };
  for (auto c : {Case{0, 10, 0.0, 0.2775}, Case{5, 10, 0.2366, 0.7634}, Case{10, 10, 0.7225, 1.0},
                 Case{0, 0, 0.0, 1.0}}) {
    auto [lo, hi] = SimSummary::Wilson95(c.wins, c.n);
    EXPECT_NEAR(lo, c.lo, 1e-4) << c.wins << "/" << c.n;
    EXPECT_NEAR(hi, c.hi, 1e-4) << c.wins << "/" << c.n;
  }
}

TEST(SimSummary, FailedGamesAreListedWithTheirSeedAndLeftOutOfTheRates) {
  json win = {{"result", "win"}, {"wavesCleared", 5}, {"gameSeconds", 200.0},
              {"ballsPerPuzzle", {10, 20}}, {"cardsBought", {"Shotgun", "MaxHP"}},
              {"rewardCoins", 1500}, {"rewardGas", 10}, {"car", {{"hp", 70}}}};
  json loss = {{"result", "loss"}, {"wavesCleared", 2}, {"gameSeconds", 100.0},
               {"ballsPerPuzzle", {30}}, {"cardsBought", {"Shotgun"}},
               {"rewardCoins", 600}, {"rewardGas", 1}, {"waveAtEnd", 3}, {"fightAtEnd", true},
               {"car", {{"hp", -4}, {"speed", 2.5}}}};
  std::vector<ordered_json> runs = {
      SimSummary::RunRecord(0, 11, 1, win, ""), SimSummary::RunRecord(1, 12, 1, loss, ""),
      SimSummary::RunRecord(2, 13, 1, json::object(), "timedOut"),
      SimSummary::RunRecord(3, 14, 2, win, "")};
  // Where a run ended, to tell a loss in a fight from one after it.
  EXPECT_EQ(runs[1]["waveAtEnd"], 3);
  EXPECT_EQ(runs[1]["fightAtEnd"], true);
  EXPECT_EQ(runs[1]["carSpeed"], 2.5);
  EXPECT_EQ(runs[1]["carHp"], -4);
  EXPECT_EQ(runs[0]["fightAtEnd"], false);
  ordered_json s = SimSummary::Summarize(runs);
  ASSERT_EQ(s["levels"].size(), 2u);
  const ordered_json& l1 = s["levels"][0];
  EXPECT_EQ(l1["level"], 1);
  EXPECT_EQ(l1["runs"], 2);
  EXPECT_EQ(l1["wins"], 1);
  EXPECT_DOUBLE_EQ(l1["winRate"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(l1["gameSeconds"]["mean"].get<double>(), 150.0);
  EXPECT_DOUBLE_EQ(l1["ballsPerPuzzleByWave"][0]["mean"].get<double>(), 20.0);
  EXPECT_DOUBLE_EQ(l1["ballsPerPuzzleByWave"][1]["mean"].get<double>(), 20.0);
  EXPECT_NEAR(l1["cardPickFrequency"]["Shotgun"].get<double>(), 2.0 / 3.0, 1e-9);
  ASSERT_EQ(l1["failures"].size(), 1u);
  EXPECT_EQ(l1["failures"][0]["seed"], 13);
  EXPECT_EQ(l1["failures"][0]["failure"], "timedOut");
  EXPECT_EQ(s["levels"][1]["wins"], 1);
}

TEST(SimSeeds, EveryGameGetsItsOwnSeedFromTheSimulationSeed) {
  std::set<std::uint64_t> seen;
  for (std::uint64_t i = 0; i < 1000; ++i) seen.insert(SimSeeds::RunSeed(7, i));
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_NE(SimSeeds::RunSeed(7, 0), SimSeeds::RunSeed(8, 0));
}

TEST(SimWorkerPool, CrashesAndHangsAreReportedInJobOrderAndTheRestRuns) {
  const std::string dir = ::testing::TempDir() + "/simpool";
  auto sh = [&](const char* script, const char* name) {
    return SimJob{{"-c", script}, dir + "/" + name};
  };
  std::vector<SimJob> jobs = {sh("sleep 30", "hang"), sh("exit 3", "fails"),
                              sh("kill -9 $$", "crash"), sh("echo fine", "ok")};
  int calls = 0;
  auto results = SimWorkerPool::Run("/bin/sh", jobs, 2, 0.5, [&](int, int) { ++calls; });
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].kind, SimJobResult::Kind::TimedOut);
  EXPECT_EQ(results[1].kind, SimJobResult::Kind::Finished);
  EXPECT_EQ(results[1].exitCode, 3);
  EXPECT_EQ(results[2].kind, SimJobResult::Kind::Crashed);
  EXPECT_EQ(results[2].exitCode, 9);
  EXPECT_EQ(results[3].kind, SimJobResult::Kind::Finished);
  EXPECT_EQ(results[3].exitCode, 0);
  EXPECT_EQ(calls, 4);
}

TEST(SimSummary, QuartilesAreLinearBetweenRanks) {
  struct Case { std::vector<double> sorted; double q1, median, q3; };
  for (const Case& c : {Case{{7}, 7, 7, 7}, Case{{1, 2}, 1.25, 1.5, 1.75},
                        Case{{1, 2, 3, 4}, 1.75, 2.5, 3.25}, Case{{10, 20, 30, 40, 100}, 20, 30, 40},
                        Case{{}, 0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.25), c.q1) << c.sorted.size();
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.5), c.median) << c.sorted.size();
    EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.sorted, 0.75), c.q3) << c.sorted.size();
  }
  EXPECT_DOUBLE_EQ(SimSummary::Quantile({3, 9}, 0.0), 3);
  EXPECT_DOUBLE_EQ(SimSummary::Quantile({3, 9}, 1.0), 9);
}

TEST(SimSummary, EachLevelCountsItsGamesAndSpreadsRunLengthAndBallsOverAllPuzzles) {
  auto game = [](double seconds, json balls) {
    return json{{"result", "win"}, {"gameSeconds", seconds}, {"ballsPerPuzzle", balls}};
  };
  // Run lengths given out of order, and puzzles spread over games and waves.
  std::vector<ordered_json> runs = {
      SimSummary::RunRecord(0, 1, 3, game(400, {5, 50}), ""),
      SimSummary::RunRecord(1, 2, 3, game(100, {10}), ""),
      SimSummary::RunRecord(2, 3, 3, json::object(), "crashed"),
      SimSummary::RunRecord(3, 4, 3, game(200, {20, 40, 30}), ""),
      SimSummary::RunRecord(4, 5, 3, game(300, json::array()), "")};
  const ordered_json l = SimSummary::Summarize(runs)["levels"][0];
  EXPECT_EQ(l["games"], 5);
  EXPECT_EQ(l["runs"], 4);
  const ordered_json& secs = l["gameSeconds"];
  EXPECT_DOUBLE_EQ(secs["q1"].get<double>(), 175.0);
  EXPECT_DOUBLE_EQ(secs["median"].get<double>(), 250.0);
  EXPECT_DOUBLE_EQ(secs["q3"].get<double>(), 325.0);
  // Six puzzles: 5 10 20 30 40 50.
  const ordered_json& balls = l["ballsPerPuzzle"];
  EXPECT_DOUBLE_EQ(balls["min"].get<double>(), 5.0);
  EXPECT_DOUBLE_EQ(balls["q1"].get<double>(), 12.5);
  EXPECT_DOUBLE_EQ(balls["median"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(balls["q3"].get<double>(), 37.5);
  EXPECT_DOUBLE_EQ(balls["max"].get<double>(), 50.0);
  EXPECT_DOUBLE_EQ(l["ballsPerPuzzleByWave"][1]["median"].get<double>(), 45.0);
}
