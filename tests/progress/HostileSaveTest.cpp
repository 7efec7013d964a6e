// Saves a hostile user or a broken disk could leave behind: each becomes a clear message, a
// kept file or a sane fallback, never a crash, a hang or a lost balance.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveFixture.h"
#include "progress/SaveManager.h"
#include "run/GameController.h"
#include "zombies/ZombieRules.h"

namespace fs = std::filesystem;
using dh::LogCapture;
using dh::LogLevel;
using dh::SaveStatus;
using dh::SaveStore;
using SDM = SaveDataManager;

namespace {

const char* kGoodSave =
    R"({"UpgradeIndex":3,"PlayerLevel":7,"SelectedCarID":1,"SelectedWeaponID":2,)"
    R"("OwnedCarsIDs":[0,1],"OwnedWeaponsIDs":[0,2],"GoldCoins":500,"GasTanks":9,)"
    R"("TutorialCompleted":true,"Quality_ID":2,"FPS_ID":3,"isMusicOn":false,)"
    R"("isSoundOn":true,"isVibrationOn":false})";

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The good save with `key` replaced by the raw JSON `value` (appended when it is new).
std::string WithKey(const std::string& key, const std::string& value) {
  std::string s = kGoodSave;
  const std::string quoted = "\"" + key + "\":";
  std::size_t at = s.find(quoted);
  if (at == std::string::npos) return s.substr(0, s.size() - 1) + "," + quoted + value + "}";
  std::size_t from = at + quoted.size();
  std::size_t depth = 0, to = from;
  for (; to < s.size(); ++to) {
    char c = s[to];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (depth == 0 && (c == ',' || c == '}')) break;
  }
  return s.substr(0, from) + value + s.substr(to);
}

class HostileSave : public SaveFixture {
 protected:
  // Stores `json` as the save, encrypted under the game's password.
  static void StoreJson(const std::string& json) {
    std::string file;
    ASSERT_TRUE(SaveStore::EncodeText(json, SaveManager::StoreSettings(), file));
    WriteBytes(SaveFile(), file);
  }
  static std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(SaveStore::Folder(), ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The start-up moved what was there aside and wrote a fresh save.
  void ExpectSetAsideAndFresh(const LogCapture& log, const char* reported) {
    EXPECT_TRUE(log.Contains("Loading Data"));
    EXPECT_TRUE(log.Contains(reported)) << reported;
    EXPECT_TRUE(log.Contains("GameData.json.corrupt"));
    EXPECT_TRUE(log.Contains("Creating Initial Data"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(SaveStore::Folder() / "GameData.json.corrupt")));
    ASSERT_TRUE(StoredRoot().is_object());
    EXPECT_EQ(StoredRoot()["PlayerLevel"], 1);
    EXPECT_EQ(SDM::PlayerLevel, 1);
  }
};

}  // namespace

// A deep save used to overflow the stack in parsing and copying, so the game never started
// again; under a last unknown key it crashed `save show` and every commit.
TEST_F(HostileSave, DeeplyNestedSaveIsKeptAsideAsDamaged) {
  struct Case {
    const char* what;
    std::string json;
  };
  const Case cases[] = {
      {"the whole save", Nested(100000)},
      {"under a last unknown key", WithKey("Extra", Nested(100000))},
      {"objects under a known key", WithKey("OwnedCarsIDs", std::string(50000, '{') + "}")},
      {"just past the limit", WithKey("Extra", Nested(SaveStore::kMaxDepth))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(SaveStore::Folder());
    SDM::ResetToDefaults();
    StoreJson(c.json);

    std::string shown;
    EXPECT_NE(SaveStore::DecodeRoot(SaveManager::kRoot, SaveManager::StoreSettings(), shown, 2),
              SaveStatus::Ok);
    {
      LogCapture quiet;
      EXPECT_FALSE(SaveManager::SaveSpendables()) << "a commit must refuse, not crash";
    }
    LogCapture log;
    StartGame();
    ExpectSetAsideAndFresh(log, "cannot load");
  }
  // Unknown keys nested within the limit still load and survive commits.
  fs::remove_all(SaveStore::Folder());
  StoreJson(WithKey("Extra", Nested(SaveStore::kMaxDepth - 1)));
  LogCapture log;
  StartGame();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SDM::PlayerLevel, 7);
  ASSERT_TRUE(SaveManager::SaveSpendables());
  EXPECT_EQ(StoredRoot()["Extra"].dump(), Nested(SaveStore::kMaxDepth - 1));
}

// Values near the limits overflowed the game's arithmetic (balances were saved negative); a
// number too large for its type discarded the whole save instead of its own key.
TEST_F(HostileSave, OutOfRangeValueResetsOnlyItsOwnKey) {
  struct Case {
    const char* key;
    const char* value;
    const char* warned;  // part of the warning
  };
  const Case cases[] = {
      {"PlayerLevel", "-2147483648", "outside [1, 1000000]"},
      {"PlayerLevel", "0", "outside [1, 1000000]"},
      {"PlayerLevel", "2147483647", "outside [1, 1000000]"},
      {"GoldCoins", "-5", "outside [0, 2147483647]"},
      {"GoldCoins", "1e400", "too large for its type"},
      {"GoldCoins", "-1e400", "too large for its type"},
      {"GasTanks", "18446744073709551615", "too large for its type"},
      {"GasTanks", "99999999999999999999999", "too large for its type"},
      {"UpgradeIndex", "-2", "outside [-1, 9999]"},
      {"SelectedCarID", "-1", "outside [0, 999]"},
      {"SelectedWeaponID", "2147483647", "outside [0, 999]"},
      {"Quality_ID", "3", "one of 0, 1, 2, 5"},
      {"FPS_ID", "4", "outside [0, 3]"},
      {"OwnedCarsIDs", "[1e400]", "too large for its type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    fs::remove_all(SaveStore::Folder());
    SDM::ResetToDefaults();
    StoreJson(WithKey(c.key, c.value));
    const std::string fileBefore = ReadBytes(SaveFile());

    SDM::ResetToDefaults();
    const nlohmann::ordered_json defaults = {
        {"PlayerLevel", SDM::PlayerLevel},     {"GoldCoins", SDM::GoldCoins},
        {"GasTanks", SDM::GasTanks},           {"UpgradeIndex", SDM::UpgradeIndex},
        {"SelectedCarID", SDM::SelectedCarID}, {"SelectedWeaponID", SDM::SelectedWeaponID},
        {"Quality_ID", SDM::Quality_ID},       {"FPS_ID", SDM::FPS_ID},
        {"OwnedCarsIDs", SDM::OwnedCarsIDs}};
    LogCapture log;
    StartGame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
    EXPECT_TRUE(log.Contains(c.warned));
    EXPECT_EQ(ReadBytes(SaveFile()), fileBefore) << "loading never rewrites the save";

    // This key took its default; the rest of the good save loaded.
    nlohmann::ordered_json loaded = {
        {"PlayerLevel", SDM::PlayerLevel},     {"GoldCoins", SDM::GoldCoins},
        {"GasTanks", SDM::GasTanks},           {"UpgradeIndex", SDM::UpgradeIndex},
        {"SelectedCarID", SDM::SelectedCarID}, {"SelectedWeaponID", SDM::SelectedWeaponID},
        {"Quality_ID", SDM::Quality_ID},       {"FPS_ID", SDM::FPS_ID},
        {"OwnedCarsIDs", SDM::OwnedCarsIDs}};
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(kGoodSave);
    for (auto& [key, value] : loaded.items()) {
      if (key == c.key)
        EXPECT_EQ(value, defaults[key]) << key;
      else
        EXPECT_EQ(value, expected[key]) << key;
    }
  }
}

TEST_F(HostileSave, OwnedListKeepsItsGoodIdsInOrder) {
  StoreJson(WithKey("OwnedWeaponsIDs", "[2, -1, 0, 2, 1000, 1]"));
  LogCapture log;
  StartGame();
  EXPECT_EQ(SDM::OwnedWeaponsIDs, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"OwnedWeaponsIDs\": dropped 3"));
}

// Rewards near the limit used to wrap the balance to a large negative number.
TEST_F(HostileSave, BalanceArithmeticSaturates) {
  struct Case {
    int balance, amount, result;
  };
  for (auto [balance, amount, result] :
       {Case{INT_MAX - 10, 1250, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX}, Case{5, -7, 0},
        Case{0, INT_MIN, 0}, Case{100, 1, 101}}) {
    SDM::GoldCoins = balance;
    SDM::AddGoldCoins(amount);
    EXPECT_EQ(SDM::GoldCoins, result) << balance << " + " << amount;
    SDM::GasTanks = balance;
    SDM::AddGasTanks(amount);
    EXPECT_EQ(SDM::GasTanks, result) << balance << " + " << amount;
  }
  SDM::PlayerLevel = SDM::kMaxPlayerLevel;
  SDM::RaisePlayerLevel();
  EXPECT_EQ(SDM::PlayerLevel, SDM::kMaxPlayerLevel);

  // Level-driven numbers stay in range at the ends of int.
  for (int level : {INT_MIN, -1, 0, 1, INT_MAX}) {
    int map = GameController::MapIndexForLevel(level, 3);
    EXPECT_TRUE(map >= 0 && map < 3) << level;
  }
  EXPECT_EQ(ZombieRules::CalculateBaseFactor(INT_MAX - 5, SDM::kMaxPlayerLevel, 1000), INT_MAX);
  EXPECT_EQ(ZombieRules::LevelHp(1000000000, SDM::kMaxPlayerLevel, 0.04f), INT_MAX);
  EXPECT_EQ(dh::SaturatingMul(1000000, SDM::kMaxPlayerLevel), INT_MAX);
}

// A FIFO in the save's place blocked every start; a link to an endless device was read until
// memory ran out; an oversized file was read whole.
TEST_F(HostileSave, WhatIsNotASaveFileIsMovedAsideWithoutBlocking) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    const char* reported;
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "not a regular file"},
      {"oversized file",
       [](const fs::path& p) { WriteBytes(p, std::string(SaveStore::kMaxFileBytes + 1, 'A')); },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(SaveStore::Folder());
    fs::create_directories(SaveStore::Folder());
    SDM::ResetToDefaults();
    c.make(SaveFile());
    LogCapture log;
    StartGame();
    ExpectSetAsideAndFresh(log, c.reported);
  }
  // The endless device itself is untouched: only the link moved.
  EXPECT_TRUE(fs::exists("/dev/zero"));
}

TEST_F(HostileSave, SaveWithTooManyKeysIsRefusedByItsLimits) {
  std::string many = "{";
  for (int i = 0; i < 100000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  many += "}";
  std::string fewer = "{";
  for (std::size_t i = 0; i <= SaveStore::kMaxKeys; ++i)
    fewer += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  fewer += "}";
  EXPECT_EQ(SaveStore::ReadText(many).Status(), SaveStatus::TooLarge);
  EXPECT_EQ(SaveStore::ReadText(fewer).Status(), SaveStatus::TooComplex);
  StoreJson(many);
  std::string shown;
  EXPECT_EQ(SaveStore::DecodeRoot(SaveManager::kRoot, SaveManager::StoreSettings(), shown),
            SaveStatus::TooLarge);
}

// Commits of processes that died mid-write left temporary files behind for good.
TEST_F(HostileSave, StartRemovesLeftoverTemporaryFilesButNotALiveCommit) {
  StartGame();
  const fs::path stale1 = SaveStore::Folder() / ".GameData.json.a1B2c3";
  const fs::path stale2 = SaveStore::Folder() / ".GameData.json.zzzzzz";
  const fs::path live = SaveStore::Folder() / ".GameData.json.LIVE00";
  const fs::path other = SaveStore::Folder() / ".Other.json.abcdef";
  for (const fs::path& p : {stale1, stale2, live, other}) WriteBytes(p, "half a save");
  // Another process mid-commit holds a lock on its temporary file.
  int fd = ::open(live.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  LogCapture log;
  StartGame();
  ::close(fd);
  EXPECT_TRUE(log.Contains("removed 2 temporary file(s)"));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{".GameData.json.LIVE00",
                                                       ".Other.json.abcdef", "GameData.json"}));
}

// A file-size limit (ulimit -f) killed the program with SIGXFSZ mid-commit, leaving a
// temporary file; now the commit fails like on a full disk and the old save stays.
TEST_F(HostileSave, FileSizeLimitFailsTheCommitInsteadOfKillingTheGame) {
  StartGame();
  SDM::GoldCoins = 77;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  const std::string before = ReadBytes(SaveFile());

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default SIGXFSZ action is in force here, as in a fresh process.
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit tiny{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0) ::_exit(3);
    LogCapture quiet;
    SDM::GoldCoins = 1000000;
    ::_exit(SaveManager::SaveSpendables() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot set a file-size limit";
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the commit must report failure";
  EXPECT_EQ(ReadBytes(SaveFile()), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GameData.json"});
}

// A loaded save of 256 keys without "GoldCoins" became 257 keys at the first reward, which the
// next start refused and replaced: the player began again at level 1.
TEST_F(HostileSave, CommitThatWouldPassTheKeyLimitIsRefusedAndTheSaveStays) {
  std::string json = WithKey("GoldCoins", "0");
  json.replace(json.find("\"GoldCoins\":0,"), 14, "");
  for (std::size_t i = 13; i < SaveStore::kMaxKeys; ++i)
    json.insert(json.size() - 1, ",\"pad" + std::to_string(i) + "\":1");
  StoreJson(json);
  ASSERT_EQ(SaveStore::ReadText(json).Status(), SaveStatus::Ok);
  StartGame();
  ASSERT_EQ(SDM::PlayerLevel, 7);

  // A group of stored keys keeps the count at 256: saved.
  SDM::UpgradeIndex = 4;
  EXPECT_TRUE(SaveManager::SaveUpgrades());
  const std::string before = ReadBytes(SaveFile());
  // One more key would make 257: refused, nothing written.
  SDM::GoldCoins = 900;
  LogCapture log;
  EXPECT_FALSE(SaveManager::SaveSpendables());
  EXPECT_TRUE(log.Contains("it would hold 257 keys, more than the 256 a save may have"));
  EXPECT_EQ(ReadBytes(SaveFile()), before);

  SDM::ResetToDefaults();
  LogCapture start;
  StartGame();
  EXPECT_EQ(start.Count(LogLevel::Error), 0);
  EXPECT_EQ(SDM::PlayerLevel, 7);
  EXPECT_EQ(SDM::UpgradeIndex, 4);
}

// A save near 64 KB grew past it with a longer balance, and the next start set it aside.
TEST_F(HostileSave, CommitThatWouldPassTheSizeLimitIsRefusedAndTheSaveStays) {
  auto padded = [](std::size_t n, const std::string& coins) {
    std::string json = WithKey("pad", "\"" + std::string(n, 'x') + "\"");
    json.replace(json.find("\"GoldCoins\":500"), 15, "\"GoldCoins\":" + coins);
    return json;
  };
  auto fileSize = [](const std::string& json) {
    std::string file;
    EXPECT_TRUE(SaveStore::EncodeText(json, SaveManager::StoreSettings(), file));
    return file.size();
  };
  // The longest padding whose file still fits: one more byte of JSON would not.
  std::size_t lo = 1000, hi = SaveStore::kMaxFileBytes;
  while (lo + 1 < hi) {
    const std::size_t mid = (lo + hi) / 2;
    (fileSize(padded(mid, "500")) <= SaveStore::kMaxFileBytes ? lo : hi) = mid;
  }
  ASSERT_GT(fileSize(padded(lo, "1000000000")), SaveStore::kMaxFileBytes);
  StoreJson(padded(lo, "500"));
  StartGame();
  ASSERT_EQ(SDM::GoldCoins, 500);
  const std::string before = ReadBytes(SaveFile());
  ASSERT_LE(before.size(), SaveStore::kMaxFileBytes);

  SDM::GoldCoins = 1000000000;
  LogCapture log;
  EXPECT_FALSE(SaveManager::SaveSpendables());
  EXPECT_TRUE(log.Contains("more than the 64 KB a save may have"));
  EXPECT_EQ(ReadBytes(SaveFile()), before);
  // A balance as long as the stored one still fits.
  SDM::GoldCoins = 400;
  EXPECT_TRUE(SaveManager::SaveSpendables());

  SDM::ResetToDefaults();
  LogCapture start;
  StartGame();
  EXPECT_EQ(start.Count(LogLevel::Error), 0);
  EXPECT_EQ(SDM::GoldCoins, 400);
}
