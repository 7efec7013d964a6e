// A whole first-level run played by the bot through the real weapons: five wave fights, the
// boss last, won, and the report still telling the fights once the menu is back.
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
using nlohmann::json;

TEST(WholeRunCli, TheBotWinsLevelOneThroughFiveWaveFights) {
  TempFolder data("wholerun");
  const std::string report = data / "r.json";
  const program::Result run = program::Game(
      "--headless --scene run --autoplay --seed 1 --seconds 600 --report '" + report + "'",
      {.dataDir = data.path.string(), .withStderr = false});
  ASSERT_EQ(run.code, 0) << run.out;
  json r;
  {
    std::ifstream in(report);
    r = json::parse(in);
  }
  EXPECT_EQ(r["result"], "win");
  EXPECT_EQ(r["sceneAtEnd"], 0);
  EXPECT_EQ(r["wave"], 5);
  EXPECT_EQ(r["wavesCleared"], 5);
  EXPECT_EQ(r["zombiesToKill"], 0);
  // Waves of 6, 7, 8, 9 and 10 ordinary zombies, and the boss; a zombie thrown down by a
  // barrel leaves the count without a kill.
  EXPECT_EQ(r["kills"].get<int>() + r["zombiesLost"].get<int>(), 41);
  EXPECT_GT(r["shots"].get<int>(), r["kills"].get<int>());
  EXPECT_EQ(r["projectilePoolMisses"], 0);
}
