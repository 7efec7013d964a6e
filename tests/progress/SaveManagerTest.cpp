/*
 * Checks the start-up load, the grouped commits and the handling of bad saves against real
 * encrypted files in a temporary data directory. The static fields of SaveDataManager are the
 * shared state. A typical test changes them, commits, calls ResetToDefaults to stand for a new
 * process, starts the game again and compares the record, the stored JSON and the log. A
 * LogCapture has to exist before the start or commit whose lines are checked, and an environment
 * password has to be set before the save is opened.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveFixture.h"
#include "progress/SaveManager.h"

using dh::LogCapture;
using dh::LogLevel;
using dh::SaveStore;
using nlohmann::ordered_json;
using SDM = SaveDataManager;

namespace {

// The initial save, key for key in table order.
const char* kInitialSave =
    R"({"UpgradeIndex":-1,"PlayerLevel":1,"SelectedCarID":0,"SelectedWeaponID":0,)"
    R"("OwnedCarsIDs":[],"OwnedWeaponsIDs":[],"GoldCoins":0,"GasTanks":2,)"
    R"("TutorialCompleted":false,"Quality_ID":1,"FPS_ID":1,"isMusicOn":true,)"
    R"("isSoundOn":true,"isVibrationOn":true})";

// Every saved field off its default.
void SetSavedFieldsOffDefault() {
  // Values here must differ from kInitialSave and also lie within the limits the loader accepts,
  // since an out-of-range value would load as its default with a warning and break the round-trip
  // tests.
  SDM::UpgradeIndex = 6;
  SDM::PlayerLevel = 12;
  SDM::SelectedCarID = 3;
  SDM::SelectedWeaponID = 2;
  SDM::OwnedCarsIDs = {0, 3};
  SDM::OwnedWeaponsIDs = {0, 1, 2};
  // Only 647 below the int maximum and not a multiple of 128, so a float could not hold it: a
  // detour through one would come back as 2147483008.
  SDM::GoldCoins = 2147483000;
  SDM::GasTanks = 40;
  SDM::TutorialCompleted = true;
  // The accepted ids are 0, 1, 2 and 5, so this is the one beyond the gap; a plain upper limit of
  // 2 would reject it.
  SDM::Quality_ID = 5;
  SDM::FPS_ID = 3;
  SDM::isMusicOn = false;
  SDM::isSoundOn = false;
  SDM::isVibrationOn = false;
}

// The saved fields under their keys, in table order.
ordered_json SavedFields() {
  // ordered_json keeps insertion order, so the order of these pairs matters. The bad-key test also
  // writes its file from this list: a saved field left out here would be missing there and add a
  // second warning.
  return {{"UpgradeIndex", SDM::UpgradeIndex},
          {"PlayerLevel", SDM::PlayerLevel},
          {"SelectedCarID", SDM::SelectedCarID},
          {"SelectedWeaponID", SDM::SelectedWeaponID},
          {"OwnedCarsIDs", SDM::OwnedCarsIDs},
          {"OwnedWeaponsIDs", SDM::OwnedWeaponsIDs},
          {"GoldCoins", SDM::GoldCoins},
          {"GasTanks", SDM::GasTanks},
          {"TutorialCompleted", SDM::TutorialCompleted},
          {"Quality_ID", SDM::Quality_ID},
          {"FPS_ID", SDM::FPS_ID},
          {"isMusicOn", SDM::isMusicOn},
          {"isSoundOn", SDM::isSoundOn},
          {"isVibrationOn", SDM::isVibrationOn}};
}

// The whole record, for whole-record comparisons.
ordered_json Record() {
  ordered_json r = SavedFields();
  // From here on come the fields that have no key in the save; a load must leave them alone.
  r["UpgradeAttack"] = SDM::UpgradeAttack;
  r["UpgradeHealth"] = SDM::UpgradeHealth;
  r["UpgradeArmor"] = SDM::UpgradeArmor;
  r["ScreenWidth"] = SDM::ScreenWidth;
  r["ScreenHeight"] = SDM::ScreenHeight;
  r["ShowRewardAnimationAtStart"] = SDM::ShowRewardAnimationAtStart;
  return r;
}

}  // namespace

using SaveManagerTest = SaveFixture;

TEST_F(SaveManagerTest, FreshRecordHoldsTheFirstUseDefaults) {
  // SetUp has already reset the record, so the saved fields are moved away first; otherwise one
  // that ResetToDefaults skips would go unnoticed.
  SetSavedFieldsOffDefault();
  SDM::ResetToDefaults();
  ordered_json expected = ordered_json::parse(kInitialSave);
  // Comparing two ordered_json objects is sensitive to key order, so these are appended in the
  // same order as in Record.
  for (const char* key :
       {"UpgradeAttack", "UpgradeHealth", "UpgradeArmor", "ScreenWidth", "ScreenHeight"})
    expected[key] = 0;
  expected["ShowRewardAnimationAtStart"] = false;
  EXPECT_EQ(Record(), expected);
}

TEST_F(SaveManagerTest, FirstStartWritesTheInitialSave) {
  const ordered_json before = Record();
  LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("Creating Initial Data"));
  EXPECT_FALSE(log.Contains("Loading Data"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  // Comparing the dumped text also pins the key order and the type of each value, for example
  // false rather than 0.
  EXPECT_EQ(StoredRoot().dump(), kInitialSave);
  EXPECT_EQ(Record(), before);
}

// The five groups hold 3 + 4 + 5 + 1 + 1 keys, which together are the fourteen saved ones, so
// after all five commits nothing saved may come back as a default.
TEST_F(SaveManagerTest, NextStartLoadsTheLastCommittedValues) {
  StartGame();
  SetSavedFieldsOffDefault();
  ASSERT_TRUE(SaveManager::SaveSpendables());
  ASSERT_TRUE(SaveManager::SaveSelectedItems());
  ASSERT_TRUE(SaveManager::SavePrefs());
  ASSERT_TRUE(SaveManager::SaveUpgrades());
  ASSERT_TRUE(SaveManager::SaveTutorial());
  const ordered_json committed = Record();

  // A new process: the record is back to its defaults before the start-up loads it.
  SDM::ResetToDefaults();
  LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("Loading Data"));
  EXPECT_FALSE(log.Contains("Creating Initial Data"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  // The whole record can be compared because the unsaved fields were never changed and are at
  // their defaults on both sides.
  EXPECT_EQ(Record(), committed);
  EXPECT_EQ(SDM::UpgradeAttack, 0);
  EXPECT_EQ(SDM::ScreenWidth, 0);
  EXPECT_FALSE(SDM::ShowRewardAnimationAtStart);
}

// Two starts without ResetToDefaults in between stand for a scene reload within one process: saved
// fields are read again from the file, the others live on in memory.
TEST_F(SaveManagerTest, SceneReloadKeepsTheFieldsThatAreNotSaved) {
  StartGame();
  SDM::UpgradeAttack = 30;
  SDM::UpgradeHealth = 40;
  SDM::UpgradeArmor = 5;
  SDM::ScreenWidth = 1080;
  SDM::ScreenHeight = 2400;
  SDM::ShowRewardAnimationAtStart = true;
  SDM::GoldCoins = 999;  // changed but never committed: the load brings back the saved 0
  StartGame();
  EXPECT_EQ(SDM::UpgradeAttack, 30);
  EXPECT_EQ(SDM::UpgradeHealth, 40);
  EXPECT_EQ(SDM::UpgradeArmor, 5);
  EXPECT_EQ(SDM::ScreenWidth, 1080);
  EXPECT_EQ(SDM::ScreenHeight, 2400);
  EXPECT_TRUE(SDM::ShowRewardAnimationAtStart);
  EXPECT_EQ(SDM::GoldCoins, 0);
}

TEST_F(SaveManagerTest, EachGroupWritesOnlyItsOwnKeysInOrder) {
  struct Group {
    const char* name;
    bool (*save)();
    std::vector<std::string> keys;
  };
  const Group groups[] = {
      {"SaveSpendables", SaveManager::SaveSpendables, {"GoldCoins", "GasTanks", "PlayerLevel"}},
      {"SaveSelectedItems",
       SaveManager::SaveSelectedItems,
       {"SelectedCarID", "SelectedWeaponID", "OwnedCarsIDs", "OwnedWeaponsIDs"}},
      {"SavePrefs",
       SaveManager::SavePrefs,
       {"Quality_ID", "FPS_ID", "isMusicOn", "isSoundOn", "isVibrationOn"}},
      {"SaveUpgrades", SaveManager::SaveUpgrades, {"UpgradeIndex"}},
      {"SaveTutorial", SaveManager::SaveTutorial, {"TutorialCompleted"}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    // Without a new file and record for each group, values committed by the previous group would
    // already be in the initial state and could hide a stray write.
    std::filesystem::remove(SaveFile());
    SDM::ResetToDefaults();
    StartGame();
    const ordered_json initial = StoredRoot();

    // All saved fields change, not just the group's, so a group that writes a key it does not own
    // shows up in the stored text.
    SetSavedFieldsOffDefault();
    const ordered_json changed = Record();
    ASSERT_TRUE(g.save());

    // Untouched keys keep their place and value; the group's keys follow in group order.
    ordered_json expected = initial;
    // Assigning to a key that is already present would keep its old place, so the group's keys are
    // erased first and then appended. For SaveSpendables the text ends with GoldCoins 2147483000,
    // GasTanks 40 and PlayerLevel 12, after isVibrationOn.
    for (const auto& key : g.keys) expected.erase(key);
    for (const auto& key : g.keys) expected[key] = changed[key];
    EXPECT_EQ(StoredRoot().dump(), expected.dump());
  }
}

TEST_F(SaveManagerTest, EmptyOwnedListIsStoredAndReadBackAsAList) {
  StartGame();
  SDM::OwnedCarsIDs = {4};
  SDM::OwnedWeaponsIDs = {};
  ASSERT_TRUE(SaveManager::SaveSelectedItems());
  ASSERT_TRUE(StoredRoot().contains("OwnedWeaponsIDs"));
  EXPECT_EQ(StoredRoot()["OwnedWeaponsIDs"], ordered_json::array());

  // Stale ids make the check below meaningful: the load must replace them with the stored empty
  // list, not merely leave an empty vector as it was.
  SDM::OwnedWeaponsIDs = {9, 9};
  LogCapture log;
  EXPECT_EQ(SaveManager::LoadData(), dh::SaveStatus::Ok);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the empty list must not count as missing";
  EXPECT_TRUE(SDM::OwnedWeaponsIDs.empty());
  EXPECT_EQ(SDM::OwnedCarsIDs, std::vector<int>{4});
}

TEST_F(SaveManagerTest, LoadsTheSaveMadeByTheOpensslToolUnderTheEnvironmentPassword) {
  WriteBytes(SaveFile(), VectorFile("openssl_GameData.json"));
  setenv("DEADHAUL_SAVE_PASSWORD", kVectorPassword, 1);
  LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("Loading Data"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SDM::GoldCoins, 12345);
  EXPECT_EQ(SDM::PlayerLevel, 7);
  EXPECT_EQ(SDM::OwnedCarsIDs, (std::vector<int>{0, 2}));
  EXPECT_TRUE(SDM::TutorialCompleted);
  EXPECT_FALSE(SDM::isVibrationOn);
}

TEST_F(SaveManagerTest, OddLengthEnvironmentPasswordIsUsedWithAWarningThatHidesIt) {
  setenv("DEADHAUL_SAVE_PASSWORD", "short-secret", 1);
  LogCapture log;
  StartGame();
  SDM::GoldCoins = 77;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "warned once, not at every operation";
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.message.find("short-secret"), std::string::npos);
  // Passing the password explicitly proves which one encrypted the file, independently of the
  // environment.
  EXPECT_EQ(StoredRoot(dh::SaveSettings{.password = "short-secret"})["GoldCoins"], 77);
  unsetenv("DEADHAUL_SAVE_PASSWORD");
  // StoredRoot returns null when decoding fails, and with the variable gone StoreSettings falls
  // back to the default password.
  EXPECT_EQ(StoredRoot(), nullptr) << "the default password must not open it";
}

// A damaged save is never silently overwritten: it is kept beside the new initial save.
TEST_F(SaveManagerTest, DamagedSaveIsKeptAndTheGameStartsFresh) {
  struct Case {
    const char* name;
    std::string file;
    const char* password;  // nullptr: the default
    const char* reported;
  };
  // Each failure lies at a later stage than plain Base64 decoding or at decryption, parsing and
  // the root type. In the wrong-password case the file itself is good. Both passwords have 17
  // characters, so no password warning adds a log line.
  const Case cases[] = {
      {"bad Base64", "@@ not base64 @@", nullptr, "not Base64"},
      {"bad padding", VectorFile("bad_padding_GameData.json"), kVectorPassword, "does not decrypt"},
      {"wrong password", VectorFile("openssl_GameData.json"), "another-password!",
       "does not decrypt"},
      {"not JSON", VectorFile("not_json_GameData.json"), kVectorPassword, "not JSON"},
      {"JSON array", VectorFile("array_GameData.json"), kVectorPassword, "not an object"},
  };
  const ordered_json defaults = Record();  // SetUp left a fresh record
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This also drops the copy kept by the previous case; otherwise the next one would be named
    // GameData.json.corrupt.1 and the byte comparison below would read the older file.
    std::filesystem::remove_all(SaveStore::Folder());
    SDM::ResetToDefaults();
    WriteBytes(SaveFile(), c.file);
    // The variable outlives a loop pass, so a case on the default password has to clear what an
    // earlier one set.
    if (c.password)
      setenv("DEADHAUL_SAVE_PASSWORD", c.password, 1);
    else
      unsetenv("DEADHAUL_SAVE_PASSWORD");

    LogCapture log;
    StartGame();
    // An assertion that stops the test, because the lines are indexed below. The exact count also
    // rules out extra warnings.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].message, "Loading Data");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].module, "save");
    EXPECT_NE(log.Lines()[1].message.find(c.reported), std::string::npos) << log.Lines()[1].message;
    EXPECT_NE(log.Lines()[1].message.find("GameData.json.corrupt"), std::string::npos);
    EXPECT_EQ(log.Lines()[2].message, "Creating Initial Data");

    EXPECT_EQ(ReadBytes(SaveStore::Folder() / "GameData.json.corrupt"), c.file);
    EXPECT_EQ(StoredRoot().dump(), kInitialSave);
    EXPECT_EQ(Record(), defaults);
  }
}

TEST_F(SaveManagerTest, SecondDamagedSaveDoesNotReplaceTheFirstCopy) {
  // The second pass writes its junk over the fresh save that the first start created, so two
  // damaged files compete for the same name.
  for (const char* junk : {"first junk", "second junk"}) {
    WriteBytes(SaveFile(), junk);
    LogCapture log;
    StartGame();
  }
  EXPECT_EQ(ReadBytes(SaveStore::Folder() / "GameData.json.corrupt"), "first junk");
  EXPECT_EQ(ReadBytes(SaveStore::Folder() / "GameData.json.corrupt.1"), "second junk");
  EXPECT_EQ(StoredRoot().dump(), kInitialSave);
}

// A missing key or a wrong-typed value costs only that field; the file is not rewritten.
TEST_F(SaveManagerTest, BadKeyLoadsItsDefaultAndTheRestLoads) {
  struct Case {
    const char* key;
    std::function<void(SaveStore::Writer&)> spoil;  // nullptr: leave the key out
  };
  // The wrong-typed values tell a conversion from a default: true read as a number would give 1
  // coin instead of 0, and 0 read as a flag would give false instead of true.
  const Case cases[] = {
      {"GoldCoins", [](SaveStore::Writer& w) { w.WriteBool("GoldCoins", true); }},
      {"GasTanks", nullptr},
      {"isMusicOn", [](SaveStore::Writer& w) { w.WriteInt("isMusicOn", 0); }},
      {"OwnedCarsIDs", [](SaveStore::Writer& w) { w.WriteInt("OwnedCarsIDs", 3); }},
      {"UpgradeIndex", nullptr},
  };
  const ordered_json defaults = Record();  // SetUp left a fresh record
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove_all(SaveStore::Folder());
    SetSavedFieldsOffDefault();
    const ordered_json saved = Record();
    {
      // Every other key as the game writes it; this one spoiled or left out.
      auto w = SaveStore::OpenWriter(SaveManager::kRoot, SaveManager::StoreSettings());
      // Kept in a variable because items() only refers to the object; called on a temporary, it
      // would dangle during the loop.
      const ordered_json fields = SavedFields();
      for (const auto& [key, value] : fields.items()) {
        if (key == c.key) continue;
        if (value.is_boolean())
          w.WriteBool(key, value.get<bool>());
        else if (value.is_array())
          w.WriteIntList(key, value.get<std::vector<int>>());
        else
          w.WriteInt(key, value.get<int>());
      }
      // An empty function tests as false, which leaves the key out of the file altogether.
      if (c.spoil) c.spoil(w);
      ASSERT_TRUE(w.Commit());
    }
    const std::string fileBefore = ReadBytes(SaveFile());

    SDM::ResetToDefaults();
    LogCapture log;
    StartGame();
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    ordered_json expected = saved;
    for (const char* unsaved : {"UpgradeAttack", "UpgradeHealth", "UpgradeArmor", "ScreenWidth",
                                "ScreenHeight", "ShowRewardAnimationAtStart"})
      expected[unsaved] = defaults[unsaved];
    // With GasTanks left out, for example, it loads as 2 while GoldCoins is still 2147483000.
    expected[c.key] = defaults[c.key];
    EXPECT_EQ(Record(), expected);
    EXPECT_EQ(ReadBytes(SaveFile()), fileBefore);
    EXPECT_FALSE(std::filesystem::exists(SaveStore::Folder() / "GameData.json.corrupt"));
  }
}

TEST_F(SaveManagerTest, SaveGroupNeverOverwritesASaveThatWentBad) {
  StartGame();
  WriteBytes(SaveFile(), "damaged while running");
  SDM::GoldCoins = 500;
  LogCapture log;
  // A group commit keeps the keys of the other groups, so it depends on reading the old save; when
  // that fails it must refuse. Moving the damaged file aside is left to the next start.
  EXPECT_FALSE(SaveManager::SaveSpendables());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(ReadBytes(SaveFile()), "damaged while running");
}

TEST_F(SaveManagerTest, FailedCommitIsReportedAndTheGameRunsOn) {
  const ordered_json defaults = Record();
  // The data directory is a regular file, so the store folder cannot exist (works as root).
  const auto blocker = dataDir_ / "blocked";
  WriteBytes(blocker, "x");
  // Only the override changes; dataDir_ still names the temporary folder, so TearDown removes the
  // blocking file too.
  dh::DataDir::SetOverride(blocker);
  LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("Creating Initial Data"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(Record(), defaults);
  SDM::GoldCoins = 10;
  EXPECT_FALSE(SaveManager::SaveSpendables());
  // The same capture is still counting: one error from the failed initial save and one from this
  // commit.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A failed commit does not roll back the balance in memory.
  EXPECT_EQ(SDM::GoldCoins, 10);
}

TEST_F(SaveManagerTest, ResetSaveMovesItAsideForAFreshStart) {
  std::filesystem::path moved;
  // With no save present the reset still succeeds, and the empty path reports that nothing was
  // moved.
  EXPECT_TRUE(SaveManager::ResetSave(&moved));
  EXPECT_TRUE(moved.empty());

  StartGame();
  SDM::GoldCoins = 321;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  const std::string committed = ReadBytes(SaveFile());
  EXPECT_TRUE(SaveManager::ResetSave(&moved));
  // The intact save gets the same name as a damaged one, with its bytes unchanged.
  EXPECT_EQ(moved, SaveStore::Folder() / "GameData.json.corrupt");
  EXPECT_EQ(ReadBytes(moved), committed);

  SDM::ResetToDefaults();
  LogCapture log;
  StartGame();
  EXPECT_TRUE(log.Contains("Creating Initial Data"));
  EXPECT_EQ(SDM::GoldCoins, 0);
}
