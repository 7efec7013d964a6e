// The program end to end: a headless run played to its result and back to scene 0, the
// report and the save tool agreeing on the balances.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/RunContentLoader.h"
#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using program::Result;
// The game on `data`, with content from `content` when given; its output must parse, so
// standard error is dropped.
Result Game(const fs::path& data, const std::string& args, const fs::path& content = {}) {
  return program::Game(
      args, {.dataDir = data.string(),
             .env = content.empty() ? "" : "DEADHAUL_CONTENT_DIR='" + content.string() + "'",
             .withStderr = false});
}

// A missing or malformed file makes parse throw, which fails the test at once instead of handing
// back an empty object.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

}  // namespace

TEST(RunEndCli, ARunLostOnTheBarrierEndsInTheMenuWithTheRewardSaved) {
  TempFolder data("loss"), content("content");
  // The shipped content with the barrier a short drive ahead: the car runs into it.
  fs::copy(RunContentLoader::DefaultDirectory(), content.path, fs::copy_options::recursive);
  json run = ReadJson(content.path / "run.json");
  run["barrier"]["ahead"] = 40;
  std::ofstream(content.path / "run.json") << run.dump();

  const fs::path report = data.path / "r.json";
  Result r = Game(data.path,
                  "--headless --scene run --autoplay --seed 4 --report '" + report.string() + "'",
                  content.path);
  ASSERT_EQ(r.code, 0) << r.out;
  json rep = ReadJson(report);
  EXPECT_EQ(rep["result"], "loss");
  EXPECT_EQ(rep["sceneAtEnd"], 0);
  EXPECT_EQ(rep["timeScaleAtEnd"], 1.0);
  EXPECT_EQ(rep["rewardSaved"], true);
  EXPECT_EQ(rep["rewardGas"], 1);
  EXPECT_LT(rep["gameSeconds"].get<double>(), 20.0);

  Result show = Game(data.path, "save show");
  ASSERT_EQ(show.code, 0) << show.out;
  json saved = json::parse(show.out);
  EXPECT_EQ(saved["GoldCoins"], rep["goldCoinsAfter"]);
  EXPECT_EQ(saved["GoldCoins"], rep["rewardCoins"]);  // a fresh save starts at 0
  EXPECT_EQ(saved["GasTanks"], rep["gasTanksAfter"]);
  EXPECT_EQ(saved["GasTanks"], 3);
  EXPECT_EQ(saved["PlayerLevel"], rep["playerLevelAfter"]);
  EXPECT_EQ(saved["TutorialCompleted"], true);

  std::ifstream events(data.path / "analytics.jsonl");
  std::stringstream all;
  all << events.rdbuf();
  EXPECT_NE(all.str().find("\"game_finished\""), std::string::npos);
}

// Giving up pays nothing; the first run given up still ends the first run (the menu's tab
// locks), which is all it saves, and a later give-up saves nothing at all.
TEST(RunEndCli, GivingUpAtThirtySecondsSavesOnlyTheFirstRunsEnd) {
  TempFolder data("giveup");
  ASSERT_EQ(Game(data.path, "--headless --scene run --frames 2").code, 0);
  const std::string fresh = Game(data.path, "save show").out;
  json expected = json::parse(fresh);
  ASSERT_EQ(expected["TutorialCompleted"], false);
  expected["TutorialCompleted"] = true;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const fs::path report = data.path / "r.json";
    Result r =
        Game(data.path, "--headless --scene run --autoplay --give-up-at 30 --seed 2 --report '" +
                            report.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    json rep = ReadJson(report);
    EXPECT_EQ(rep["result"], "giveUp");
    EXPECT_EQ(rep["rewardCoins"], 0);
    EXPECT_EQ(rep["sceneAtEnd"], 0);
    EXPECT_NEAR(rep["gameSeconds"].get<double>(), 30.0, 0.1);
    EXPECT_EQ(json::parse(Game(data.path, "save show").out), expected);
  }
}

TEST(RunEndCli, TheBotPlaysALevelOneRunToItsEndAndTheSaveAgreesWithTheReport) {
  TempFolder data("autoplay");
  const fs::path report = data.path / "r.json";
  Result r = Game(data.path, "--headless --autoplay --seed 1 --report '" + report.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  json rep = ReadJson(report);
  ASSERT_TRUE(rep["result"].is_string()) << rep.dump(2);
  EXPECT_EQ(rep["sceneAtEnd"], 0);
  EXPECT_EQ(rep["timeScaleAtEnd"], 1.0);
  EXPECT_EQ(rep["rewardSaved"], true);
  json saved = json::parse(Game(data.path, "save show").out);
  EXPECT_EQ(saved["GoldCoins"], rep["goldCoinsAfter"]);
  EXPECT_EQ(saved["GasTanks"], rep["gasTanksAfter"]);
  EXPECT_EQ(saved["PlayerLevel"], rep["playerLevelAfter"]);
  EXPECT_GT(rep["rewardCoins"].get<int>(), 0);
  // Won or lost, the first run is over: the menu's tabs open.
  EXPECT_EQ(saved["TutorialCompleted"], true);
  if (rep["result"] == "win") {
    EXPECT_EQ(saved["PlayerLevel"], 2);
  }
}
