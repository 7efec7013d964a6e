// The program on the paths a player really takes, with hostile input on them: content read by
// the menu's Play, special files in the data folder, a second game on the same folder, a save
// at its limits. Each ends in a clear message and an honest report, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DataDir.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveManager.h"
#include "scenes/RunContentLoader.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;
using nlohmann::json;
using program::Result;

namespace {

// The game with its data in `data`, content from `content` when given; killed after 120 s, so
// a hang fails the test instead of stalling the suite.
Result Game(const std::string& args, const fs::path& data, const fs::path& content = {},
            bool withStderr = true) {
  return program::Game(
      args, {.dataDir = data.string(),
             .env = content.empty() ? "" : "DEADHAUL_CONTENT_DIR='" + content.string() + "'",
             .withStderr = withStderr,
             .timeoutSec = 120});
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// The shipped content with one file edited as JSON.
void CopyContent(const fs::path& to, const char* file, const std::function<void(json&)>& edit) {
  fs::copy(RunContentLoader::DefaultDirectory(), to, fs::copy_options::recursive);
  json j;
  {
    std::ifstream in(to / file);
    j = json::parse(in, nullptr, true, true);
  }
  edit(j);
  std::ofstream(to / file, std::ios::trunc) << j.dump();
}

}  // namespace

// The menu's Play loads the run's content in the background; a bad value there aborted the
// program (std::terminate, exit 134) where --scene run stopped with exit 3.
TEST(HostileInputCli, BadRunContentFoundByThePlayButtonStopsWithExitThreeNamingTheField) {
  struct Case {
    const char* file;
    std::function<void(json&)> edit;
    const char* said;
  };
  const Case cases[] = {
      {"run.json", [](json& j) { j["barrier"]["ahead"] = 0; },
       "run.json: barrier.ahead: 0 is outside [0.01, 100000]"},
      {"zombies.json", [](json& j) { j["pools"]["Zombie"]["myMaxHp"] = 0; },
       "zombies.json: pools.Zombie.myMaxHp: 0 is outside"},
      {"zombie_rig.json", [](json& j) { j["agent"]["speed"] = -1; },
       "zombie_rig.json: agent.speed: -1 is outside"},
      {"hud.json",
       [](json& j) {
         j["offer"]["size"] = {0, 0};
       },
       "hud.json: offer.size: 0 is outside"},
      {"effects.json", [](json& j) { j["carFire"]["maxParticles"] = 0; },
       "effects.json: carFire.maxParticles: 0 is outside [1, 10000]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder data("playcontent"), content("playcontent-c");
    fs::remove_all(content.path);
    CopyContent(content.path, c.file, c.edit);
    Result r =
        Game("--headless --autoplay --scene menu --runs 1 --seed 1", data.path, content.path);
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
  }
}

// A FIFO where the event log or a recording should be blocked the program for ever.
TEST(HostileInputCli, AFifoInPlaceOfAFileTheGameReadsNeverStallsIt) {
  TempFolder data("fifo");
  ASSERT_EQ(::mkfifo((data.path / "analytics.jsonl").c_str(), 0600), 0);
  Result r = Game("--headless --scene run --frames 5", data.path);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("analytics.jsonl (it is not a regular file)"), std::string::npos) << r.out;

  ASSERT_EQ(::mkfifo((data.path / "rec.jsonl").c_str(), 0600), 0);
  r = Game("--headless --replay '" + data / "rec.jsonl" + "'", data.path);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("is not a regular file"), std::string::npos) << r.out;
}

// Two games on one data folder each saved their own progress over the other's, and both
// reports said the reward was saved.
TEST(HostileInputCli, ASecondGameOnTheFolderPlaysWithoutSavingAndItsReportSaysSo) {
  TempFolder data("lock");
  const fs::path report = data.path / "r.json";
  const std::string play = "--headless --autoplay --seed 1 --report '" + report.string() + "'";
  ASSERT_EQ(Game("--headless --scene run --frames 2", data.path).code, 0);
  const std::string saveFile = (data.path / "SaveStore/GameData.json").string();
  const std::string before = ReadTextFile(saveFile);
  ASSERT_FALSE(before.empty());
  {
    // This test process is the first game.
    dh::DataDir::SetOverride(data.path);
    ASSERT_EQ(dh::DataFolderLock::Acquire(), dh::DataFolderLock::State::Held);
    Result r = Game(play, data.path);
    dh::DataFolderLock::Release();
    dh::DataDir::SetOverride({});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("is in use by another game (process " + std::to_string(::getpid()) +
                         "): this game plays without saving"),
              std::string::npos)
        << r.out;
    const json rep = ReadJson(report);
    ASSERT_TRUE(rep["result"].is_string()) << rep.dump(2);
    EXPECT_EQ(rep["rewardSaved"], false);
    EXPECT_EQ(rep["dataFolderInUse"], true);
    EXPECT_EQ(ReadTextFile(saveFile), before);
  }
  // The first game is gone: the next one saves.
  Result r = Game(play, data.path);
  ASSERT_EQ(r.code, 0) << r.out;
  const json rep = ReadJson(report);
  EXPECT_EQ(rep["rewardSaved"], true);
  EXPECT_EQ(rep["dataFolderInUse"], false);
  EXPECT_NE(ReadTextFile(saveFile), before);
}

// A save of 256 keys without "GoldCoins" took a 257th with the first reward; the next start
// refused the file and began again at level 1.
TEST(HostileInputCli, ARewardTheSaveCannotHoldIsReportedUnsavedAndTheSaveStays) {
  TempFolder data("fullsave");
  std::string root =
      R"({"UpgradeIndex":-1,"PlayerLevel":1,"SelectedCarID":0,"SelectedWeaponID":0,)"
      R"("OwnedCarsIDs":[],"OwnedWeaponsIDs":[],"GasTanks":5,"TutorialCompleted":false,)"
      R"("Quality_ID":1,"FPS_ID":1,"isMusicOn":true,"isSoundOn":true,"isVibrationOn":true)";
  for (std::size_t i = 13; i < dh::SaveStore::kMaxKeys; ++i)
    root += ",\"pad" + std::to_string(i) + "\":1";
  root += "}";
  std::string file;
  ASSERT_TRUE(dh::SaveStore::EncodeText(root, SaveManager::StoreSettings(), file));
  fs::create_directories(data.path / "SaveStore");
  WriteTextFile((data.path / "SaveStore/GameData.json").string(), file);

  const fs::path report = data.path / "r.json";
  Result r = Game("--headless --autoplay --seed 1 --report '" + report.string() + "'", data.path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("257 keys, more than the 256 a save may have"), std::string::npos) << r.out;
  const json rep = ReadJson(report);
  ASSERT_TRUE(rep["result"].is_string()) << rep.dump(2);
  EXPECT_EQ(rep["rewardSaved"], false);
  // The end of the first run still fits (its key is there already); the reward does not.
  Result show = Game("save show", data.path, {}, false);
  ASSERT_EQ(show.code, 0) << show.out;
  const json shown = json::parse(show.out);
  EXPECT_EQ(shown.size(), dh::SaveStore::kMaxKeys);
  EXPECT_FALSE(shown.contains("GoldCoins"));
  EXPECT_EQ(shown["GasTanks"], 5);
  EXPECT_EQ(shown["TutorialCompleted"], true);
}

// Opened at a locked tab (a fresh save's first-run guide), the bot played no run and the
// program exited 0.
TEST(HostileInputCli, TheBotStartedAtALockedTabStillPlaysItsRun) {
  TempFolder data("lockedtab");
  const fs::path report = data.path / "r.json";
  Result r = Game("--headless --autoplay --runs 1 --menu-tab garage --seed 1 --report '" +
                      report.string() + "'",
                  data.path);
  ASSERT_EQ(r.code, 0) << r.out;
  const json rep = ReadJson(report);
  ASSERT_EQ(rep["runs"].size(), 1u) << rep.dump(2);
  EXPECT_NE(rep["runs"][0]["result"], "none");
}

// The tightened content ranges end where a run still ends: the bot's level-1 run (the car
// cannot be destroyed, so only clearing the waves ends it) at each new edge is over long
// before the simulator's hour.
TEST(HostileInputCli, ARunWithContentAtTheEdgeOfItsRangesStillEnds) {
  struct Case {
    const char* file;
    std::function<void(json&)> edit;
  };
  const Case cases[] = {
      {"zombie_rig.json", [](json& j) { j["agent"]["acceleration"] = 1; }},
      {"zombies.json", [](json& j) { j["pools"]["Zombie"]["myMaxHp"] = 6757; }},
      // At the car's own mount height: weapons at road level (y 0) leave some runs without
      // an end whatever the mount's reach, which this test then met or missed by chance.
      {"cars.json",
       [](json& j) {
         j["cars"][0]["mount"] = {-6.95, 2.1, 0};
       }},
      {"hud.json",
       [](json& j) {
         j["offer"] = {{"anchor", {0, 0}}, {"position", {95.5, 336}}, {"size", {191, 672}}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder data("edge"), content("edge-c");
    fs::remove_all(content.path);
    CopyContent(content.path, c.file, c.edit);
    const fs::path report = data.path / "r.json";
    Result r = Game("--headless --autoplay --scene run --seed 1 --seconds 3600 --report '" +
                        report.string() + "'",
                    data.path, content.path);
    ASSERT_EQ(r.code, 0) << r.out;
    const json rep = ReadJson(report);
    EXPECT_EQ(rep["result"], "win") << rep.dump(2);
    EXPECT_LT(rep["runSeconds"].get<double>(), 1800.0);
  }
}
