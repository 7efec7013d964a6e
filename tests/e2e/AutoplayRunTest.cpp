// Whole level-1 runs played by the bot through the touch input, as the program runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A code of -1 covers both a program that could not be started and one that did not exit normally.
struct Played {
  int code = -1;
  std::string out;
  nlohmann::json report;
};

Played PlayLevelOne(int seed) {
  TempFolder dir("autoplay");
  const std::string report = dir / "r.json";
  const program::Result run = program::Game(
      "--headless --autoplay --seed " + std::to_string(seed) + " --report '" + report + "'",
      {.dataDir = dir.path.string()});
  Played p{run.code, run.out, {}};
  std::ifstream in(report);
  p.report = nlohmann::json::parse(in, nullptr, false);
  return p;
}

}  // namespace

TEST(AutoplayRun, ALevelOneRunGoesThroughFivePuzzlesAndFiveWavesToTheMenu) {
  for (int seed : {1, 2, 3}) {
    const Played p = PlayLevelOne(seed);
    ASSERT_EQ(p.code, 0) << p.out;
    const nlohmann::json& r = p.report;
    ASSERT_TRUE(r.is_object()) << "seed " << seed << ": no report\n" << p.out;
    EXPECT_EQ(r["playerLevelAfter"], 2) << seed << ": a fresh save plays level 1 and wins it";
    EXPECT_EQ(r["puzzles"], 5) << seed;
    EXPECT_EQ(r["puzzleSeconds"].size(), 5u) << seed;
    EXPECT_EQ(r["wavesCleared"], 5) << seed;
    EXPECT_EQ(r["result"], "win") << seed;
    EXPECT_EQ(r["sceneAtEnd"], 0) << seed << ": the bot took the result panel back to the menu";
    EXPECT_EQ(r["cardsBought"].size(), 5u) << seed << ": one card per offer";
    EXPECT_GE(r["weaponsMounted"], 2) << seed << ": the two free weapons";
    EXPECT_EQ(r["autoplay"]["puzzleTaps"], 5) << seed;
  }
}

// The menu's background load after the run takes as many frames as its wall-clock slice
// budget allows, so only the frame count and game time at the very end may differ.
TEST(AutoplayRun, SameSeedSameRun) {
  // The first call finishes and deletes its folder before the second starts, so both runs share a
  // path and a seed but each begins with a fresh save.
  Played a = PlayLevelOne(4), b = PlayLevelOne(4);
  ASSERT_TRUE(a.report.is_object() && b.report.is_object()) << a.out << b.out;
  for (Played* p : {&a, &b}) {
    p->report.erase("frames");
    p->report.erase("gameSeconds");
  }
  // Comparing the serialised text covers every remaining field, including ones added later. Key
  // order cannot cause a mismatch, as this JSON type keeps object keys sorted.
  EXPECT_EQ(a.report.dump(), b.report.dump());
}
