// The program end to end: a short headless start writes the encrypted save, the openssl
// command line opens it with the README's recipe, and a damaged save is kept aside.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using program::Result;
using program::Shell;

namespace {

const char* kPassword = "Q7tCorvid-Hatch42";  // 17 characters, only for this test

// The game on the folder, with the test's own save password.
Result Game(const TempFolder& d, const std::string& args) {
  return program::Game(args, {.dataDir = d.path.string(),
                              .env = std::string("DEADHAUL_SAVE_PASSWORD='") + kPassword + "'"});
}

}  // namespace

TEST(SaveCli, HeadlessStartWritesASaveThatOpensslOpens) {
  TempFolder d;
  Result start = Game(d, "--headless --frames 10");
  ASSERT_EQ(start.code, 0) << start.out;
  EXPECT_NE(start.out.find("Creating Initial Data"), std::string::npos);
  EXPECT_EQ(start.out.find(kPassword), std::string::npos) << "the password must never be printed";

  const fs::path file = d.path / "SaveStore" / "GameData.json";
  ASSERT_TRUE(fs::exists(file));

  // The README's recipe, step by step.
  const std::string kdf =
      std::string("openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:'") + kPassword +
      "' -kdfopt hexsalt:cc36d0816f972058bf15539d38 -kdfopt iter:1000 PBKDF2 | tr -d ':\\n'";
  Result ki = Shell(kdf);
  if (ki.code != 0) GTEST_SKIP() << "openssl kdf not available: " << ki.out;
  ASSERT_EQ(ki.out.size(), 96u) << ki.out;
  Result plain = Shell("openssl enc -d -aes-256-cbc -K " + ki.out.substr(0, 64) + " -iv " +
                       ki.out.substr(64, 32) + " -base64 -A -in '" + file.string() + "'");
  ASSERT_EQ(plain.code, 0) << plain.out;
  const std::string expected =
      R"({"UpgradeIndex":-1,"PlayerLevel":1,"SelectedCarID":0,"SelectedWeaponID":0,"OwnedCarsIDs":[],)"
      R"("OwnedWeaponsIDs":[],"GoldCoins":0,"GasTanks":2,"TutorialCompleted":false,"Quality_ID":1,"FPS_ID":1,)"
      R"("isMusicOn":true,"isSoundOn":true,"isVibrationOn":true})";
  EXPECT_EQ(plain.out, expected);

  // `save show` prints the same object, keys in stored order.
  Result show = Game(d, "save show");
  ASSERT_EQ(show.code, 0) << show.out;
  EXPECT_LT(show.out.find("\"UpgradeIndex\""), show.out.find("\"isVibrationOn\""));
  EXPECT_NE(show.out.find("\"GasTanks\": 2"), std::string::npos) << show.out;
}

TEST(SaveCli, DamagedSaveIsKeptAsideAndTheGameStartsWithDefaults) {
  TempFolder d;
  ASSERT_EQ(Game(d, "--headless --frames 2").code, 0);
  const fs::path file = d.path / "SaveStore" / "GameData.json";
  { std::ofstream(file, std::ios::trunc) << "this is not base64 at all!"; }

  Result again = Game(d, "--headless --frames 2");
  ASSERT_EQ(again.code, 0) << again.out;
  const fs::path kept = d.path / "SaveStore" / "GameData.json.corrupt";
  ASSERT_TRUE(fs::exists(kept)) << again.out;
  std::ifstream in(kept);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "this is not base64 at all!");
  EXPECT_NE(again.out.find("GameData.json.corrupt"), std::string::npos) << again.out;

  Result show = Game(d, "save show");
  ASSERT_EQ(show.code, 0) << show.out;
  EXPECT_NE(show.out.find("\"PlayerLevel\": 1"), std::string::npos);
}

TEST(SaveCli, HelpAndBadArgumentsAnswerClearly) {
  TempFolder d;
  Result help = program::Game("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless", "--seed", "--dt", "--frames", "--data-dir", "save"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
  Result bad = program::Game("--frames banana");
  EXPECT_NE(bad.code, 0);
  Result missing = Game(d, "save show");
  EXPECT_NE(missing.code, 0);
}

// The save a simulated player has on reaching a level (the simulator's), for trying a level or
// for pictures; a save already there, a player's progress, is never replaced.
TEST(SaveCli, SaveLevelWritesALevelsSaveAndNeverOverAnother) {
  struct Case {
    int level;
    const char* upgradeIndex;  // one tree node per level won
    const char* tutorial;      // the first run is over from level 2 on
  };
  for (const Case& c : {Case{1, "-1", "false"}, Case{4, "2", "true"}, Case{1000, "998", "true"}}) {
    SCOPED_TRACE(c.level);
    TempFolder d;
    Result made = Game(d, "save level " + std::to_string(c.level));
    ASSERT_EQ(made.code, 0) << made.out;
    EXPECT_NE(made.out.find("wrote a save at level " + std::to_string(c.level)), std::string::npos);
    Result show = Game(d, "save show");
    ASSERT_EQ(show.code, 0) << show.out;
    for (const std::string& key :
         {"\"PlayerLevel\": " + std::to_string(c.level), std::string("\"GasTanks\": 10"),
          std::string("\"GoldCoins\": 0"), std::string("\"UpgradeIndex\": ") + c.upgradeIndex,
          std::string("\"TutorialCompleted\": ") + c.tutorial})
      EXPECT_NE(show.out.find(key), std::string::npos) << key << "\n" << show.out;
    // The game plays the level it says.
    Result start = Game(d, "--headless --frames 5 --report -");
    EXPECT_NE(start.out.find("\"playerLevelAfter\": " + std::to_string(c.level)), std::string::npos)
        << start.out;

    const fs::path file = d.path / "SaveStore" / "GameData.json";
    std::ifstream before(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    Result again = Game(d, "save level 2");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.out.find("there is a save at " + file.string() + " already"), std::string::npos)
        << again.out;
    std::ifstream after(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes) << "left as it was";
  }
}
