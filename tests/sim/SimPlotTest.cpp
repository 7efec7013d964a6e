/*
 * Builds simulation folders from made-up games, hands them to the plotting script and looks at
 * which PNG files appear and where. WriteSimFolder makes its files with the simulator's own record
 * and summary code, so the script reads their real layout. Two tests run the script through Plot,
 * as a command line whose output and exit code can be examined. The last one goes through
 * SimPlot::Draw, which takes the bare folder name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/SimPlot.h"
#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

using nlohmann::json;
using nlohmann::ordered_json;
using program::Result;
using program::Shell;
namespace fs = std::filesystem;

namespace {

// A simulation folder as `deadhaul sim` writes it, from made-up games: levels 1-3 (every game
// of level 3 failed), or a progression when `levelFrom` is 0.
void WriteSimFolder(const std::string& dir, const char* policy, int levelFrom) {
  SimOptions o;
  o.policy = policy;
  o.levelFrom = levelFrom;
  // Only zero or not matters for the made-up games: with levels they start at level 1 whatever
  // levelFrom says, so the tests pass 1 to keep the options and the records in step.
  o.levelTo = levelFrom ? 3 : 0;
  std::vector<ordered_json> runs;
  std::string lines;
  for (int i = 0; i < 9; ++i) {
    // With levels, games 0-2 play level 1, 3-5 level 2 and 6-8 level 3. A progression climbs every
    // second game instead: 1 1 2 2 3 3 4 4 5.
    const int level = levelFrom ? 1 + i / 3 : 1 + i / 2;
    // Games 0, 3 and 6 are lost and the others won, so levels 1 and 2 each have one loss in three.
    json report = {{"result", i % 3 ? "win" : "loss"},
                   {"wavesCleared", 3 + i},
                   {"runSeconds", 200.0 + 40 * i},
                   {"ballsPerPuzzle", {12 + i, 30 - i, 7 * i}},
                   {"cardsBought", {"SMG"}},
                   {"rewardCoins", 800 + 90 * i},
                   {"rewardGas", 8},
                   {"playerLevelAfter", level + (i % 3 ? 1 : 0)},
                   {"goldCoinsAfter", 300 * i},
                   {"gasTanksAfter", 10 + 7 * i}};
    const bool failed = levelFrom && level == 3;
    runs.push_back(SimSummary::RunRecord(i, SimSeeds::RunSeed(1, i), level,
                                         failed ? json::object() : report,
                                         failed ? "timedOut" : ""));
    lines += runs.back().dump() + "\n";
  }
  fs::create_directories(dir);
  WriteTextFile(dir + "/runs.jsonl", lines);
  WriteTextFile(dir + "/summary.json", SimSummary::Document(runs, o).dump(2));
}

// The caller quotes its own folders inside args, since options and folders share that one string.
Result Plot(const std::string& args) {
  return Shell("'" + SimPlot::Python() + "' '" + SimPlot::Script() + "' " + args);
}

}  // namespace

TEST(SimPlot, SeveralFoldersArePlottedTogetherIntoTheirOwnFolder) {
  TempFolder d("plots");
  WriteSimFolder(d / "a", "weapons-first", 1);
  WriteSimFolder(d / "b", "greedy", 1);
  Result r = Plot("--out '" + d / "both" + "' '" + d / "a" + "' '" + d / "b" + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* png : {"by_level.png", "balls_per_puzzle.png"}) {
    // The size limit catches a picture with next to nothing drawn in it. A missing file fails here
    // too, as file_size throws.
    EXPECT_GT(fs::file_size(d / "both/" + png), 10000u) << png;
    EXPECT_FALSE(fs::exists(d / "a/" + png)) << png;
  }
  // Runs of fixed levels have no balances carried from game to game, so there is no progression to
  // draw.
  EXPECT_FALSE(fs::exists(d / "both/progression.png"));
  // Without --out there is no folder to put them in that is not one of the inputs.
  Result refused = Plot("'" + d / "a" + "' '" + d / "b" + "'");
  EXPECT_NE(refused.code, 0);
  EXPECT_NE(refused.out.find("--out"), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(d / "a/by_level.png"));
}

TEST(SimPlot, AProgressionGetsItsBalancesAndLevelPlotted) {
  TempFolder d("plotprog");
  WriteSimFolder(d / "p", "weapons-first", 0);
  Result r = Plot("'" + d / "p" + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* png : {"by_level.png", "balls_per_puzzle.png", "progression.png"})
    EXPECT_GT(fs::file_size(d / "p/" + png), 10000u) << png;
}

TEST(SimPlot, TheSimulatorDrawsThePlotsWhateverItsFolderIsCalled) {
  // The folder's name goes to the script as one argument, never through a shell.
  TempFolder d("plotname");
  // The apostrophe would end the quotes that Plot puts around a folder, so this name can only be
  // tested through Draw.
  const std::string odd = d / "it's a \"sim\"; $(touch gotcha) folder";
  WriteSimFolder(odd, "greedy", 1);
  ASSERT_EQ(SimPlot::Draw(odd), 0);
  EXPECT_TRUE(fs::exists(odd + "/by_level.png"));
  // A relative path: the touch in the folder's name would leave its file in the working directory.
  EXPECT_FALSE(fs::exists("gotcha"));
  EXPECT_EQ(SimPlot::Draw(d / "no such folder"), 1);
}
