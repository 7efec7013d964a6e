/*
 * Drives the save store against real files. A test opens a writer for a root, queues values on it
 * and calls Commit, then checks what reached the disk through a typed reader, the decoded text or
 * the raw bytes. Damaged, hand-written or tool-made files are put in place first, so that reading
 * is checked apart from writing. Failure cases also look at the log and at what is left in the
 * folder. The last test leaves files alone and checks how the data directory is chosen, which
 * decides where all of this lands.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveFixture.h"

using dh::SaveSecurity;
using dh::SaveSettings;
using dh::SaveStatus;
using dh::SaveStore;

namespace {

// The password is repeated literally in the openssl command and in the log check further down;
// change all three together.
const SaveSettings kAes{.password = "store-test-pass-1", .security = SaveSecurity::Aes};
const SaveSettings kPlain{.password = "", .security = SaveSecurity::None};

// Returns the whole root as text, which lets a test compare key order and spacing as well as
// values. It uses EXPECT because gtest's ASSERT macros work only in functions that return void.
std::string Decoded(const char* root, const SaveSettings& settings) {
  std::string text;
  EXPECT_EQ(SaveStore::DecodeRoot(root, settings, text), SaveStatus::Ok);
  return text;
}

std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that does not exist yields an empty list instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(SaveStore::Folder(), ec))
    names.push_back(e.path().filename().string());
  // Directory iteration has no promised order, so the names are sorted to make comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

using SaveStoreTest = SaveFixture;

TEST_F(SaveStoreTest, RewritingAKeyMovesItToTheEnd) {
  {
    auto w = SaveStore::OpenWriter("Order", kAes);
    w.WriteInt("a", 1);
    w.WriteInt("b", 2);
    w.WriteInt("c", 3);
    w.WriteInt("a", 4);  // within one writer
    ASSERT_TRUE(w.Commit());
  }
  // The first "a" stood at the front; writing it again dropped that entry and appended the new
  // one, so b and c moved up.
  EXPECT_EQ(Decoded("Order", kAes), R"({"b":2,"c":3,"a":4})");
  {
    // This writer sets nothing but "b", yet c and a must survive: a writer starts from what is
    // already on disk, and Commit writes the merged result.
    auto w = SaveStore::OpenWriter("Order", kAes);
    w.WriteBool("b", true);  // across commits, and to another type
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(Decoded("Order", kAes), R"({"c":3,"a":4,"b":true})");
}

TEST_F(SaveStoreTest, MissingRootReadsFailAndFirstCommitCreatesIt) {
  EXPECT_FALSE(SaveStore::RootExists("Fresh"));
  EXPECT_EQ(SaveStore::OpenReader("Fresh", kAes).Status(), SaveStatus::Missing);
  EXPECT_FALSE(std::filesystem::exists(SaveStore::Folder())) << "asking must not create folders";

  // A missing root is an error for a reader but a normal start for a writer. Compare the damaged
  // root below, where the writer is not Ok.
  auto w = SaveStore::OpenWriter("Fresh", kAes);
  EXPECT_TRUE(w.Ok());
  w.WriteIntList("empty", {});
  w.WriteIntList("list", {3, -1, 7});
  ASSERT_TRUE(w.Commit());

  EXPECT_TRUE(SaveStore::RootExists("Fresh"));
  auto r = SaveStore::OpenReader("Fresh", kAes);
  ASSERT_TRUE(r.Ok());
  auto empty = r.ReadIntList("empty");
  // Stops the test here if there is no value, since the next line dereferences it.
  ASSERT_TRUE(empty) << "an empty list is a value, not a missing key";
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(*r.ReadIntList("list"), (std::vector<int>{3, -1, 7}));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Fresh.json"}) << "no temporary file left";
}

TEST_F(SaveStoreTest, TypedReadsTellMissingFromWrongType) {
  // The numbers sit on the edges: -2147483648 is the lowest 32-bit int and 2147483648 is one past
  // the highest, 18446744073709551615 is the highest unsigned 64-bit value, and 1e400 exceeds the
  // largest double, about 1.8e308.
  WriteBytes(SaveStore::Folder() / "Typed.json", R"({
    "int": -2147483648, "big": 2147483648, "float": 1.5, "bool": true, "text": "7",
    "list": [1, 2], "mixedList": [1, true], "bigList": [4294967296], "null": null,
    "u64": 18446744073709551615, "beyondU64": 18446744073709551616, "huge": 1e400,
    "hugeNegative": -1e400, "hugeInList": [1, 1e400] })");
  auto r = SaveStore::OpenReader("Typed", kPlain);
  ASSERT_TRUE(r.Ok());

  EXPECT_EQ(*r.ReadInt("int"), -2147483648);
  EXPECT_TRUE(*r.ReadBool("bool"));
  EXPECT_EQ(*r.ReadIntList("list"), (std::vector<int>{1, 2}));

  // One row per key: the status expected when that key is read as an int, as a bool and as a list.
  struct Case {
    const char* key;
    SaveStatus asInt, asBool, asList;
  };
  const SaveStatus W = SaveStatus::WrongType, M = SaveStatus::Missing, O = SaveStatus::Ok,
                   R = SaveStatus::OutOfRange;
  // A list takes its status from its elements. 4294967296 is a whole number that does not fit, so
  // bigList is OutOfRange, while the true in mixedList makes it WrongType. 1.5 read as an int is
  // WrongType too; it is not cut down to 1.
  for (auto [key, asInt, asBool, asList] : {
           Case{"int", O, W, W},
           Case{"big", R, W, W},  // does not fit 32 bits
           Case{"u64", R, W, W},  // never wrapped to -1
           Case{"beyondU64", R, W, W},
           Case{"huge", R, W, W},  // beyond any double: costs only its own key
           Case{"hugeNegative", R, W, W},
           Case{"hugeInList", W, W, R},
           Case{"float", W, W, W},
           Case{"bool", W, O, W},
           Case{"text", W, W, W},
           Case{"list", W, W, O},
           Case{"mixedList", W, W, W},
           Case{"bigList", W, W, R},
           Case{"null", W, W, W},
           Case{"absent", M, M, M},
       }) {
    EXPECT_EQ(r.ReadInt(key).status, asInt) << key;
    EXPECT_EQ(r.ReadBool(key).status, asBool) << key;
    EXPECT_EQ(r.ReadIntList(key).status, asList) << key;
    // A value is present exactly when the status is Ok, so a caller may test either one.
    EXPECT_EQ(r.ReadInt(key).value.has_value(), asInt == O) << key;
  }
}

// The file made by tests/data/save/make_vectors.sh with the openssl command line alone.
TEST_F(SaveStoreTest, ReadsAFileMadeByTheOpensslTool) {
  WriteBytes(SaveStore::Folder() / "GameData.json", VectorFile("openssl_GameData.json"));
  // Security is left at its default, so this also pins that default to one that can read the
  // tool's file.
  const SaveSettings settings{.password = kVectorPassword};
  auto r = SaveStore::OpenReader("GameData", settings);
  ASSERT_EQ(r.Status(), SaveStatus::Ok) << dh::Describe(r.Status());
  EXPECT_EQ(*r.ReadInt("GoldCoins"), 12345);
  EXPECT_EQ(*r.ReadIntList("OwnedWeaponsIDs"), (std::vector<int>{0, 1, 3}));
  EXPECT_FALSE(*r.ReadBool("isMusicOn"));
  EXPECT_EQ(Decoded("GameData", settings),
            R"({"UpgradeIndex":4,"PlayerLevel":7,"SelectedCarID":2,"SelectedWeaponID":1,)"
            R"("OwnedCarsIDs":[0,2],"OwnedWeaponsIDs":[0,1,3],"GoldCoins":12345,"GasTanks":9,)"
            R"("TutorialCompleted":true,"Quality_ID":2,"FPS_ID":3,"isMusicOn":false,)"
            R"("isSoundOn":true,"isVibrationOn":false})");
}

// The other direction: what the store writes opens with standard tools, as README says.
TEST_F(SaveStoreTest, WrittenFileIsOneLineOfBase64ThatOpensslDecrypts) {
  {
    auto w = SaveStore::OpenWriter("Tool", kAes);
    w.WriteInt("GoldCoins", 42);
    w.WriteIntList("OwnedCarsIDs", {0, 3});
    ASSERT_TRUE(w.Commit());
  }
  const std::string file = ReadBytes(SaveStore::RootFile("Tool"));
  // An empty file would pass the next check, because a search in an empty string finds no foreign
  // character.
  ASSERT_FALSE(file.empty());
  // The allowed set has no newline, so a wrapped file or one with a trailing line break fails
  // here. The -A flag used below expects the same single line.
  EXPECT_EQ(
      file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);

  // By now the text format has been checked; without the tool just the decryption half is skipped.
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
  // The kdf step prints 48 bytes as hex, 96 digits once the colons are removed. Digits 1 to 64 are
  // the 32-byte key and digits 65 to 96 the 16-byte IV. Digest, salt and iteration count must
  // equal the store's own, so changing them there breaks this test and existing saves.
  const std::string cmd =
      "KI=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:'store-test-pass-1' "
      "-kdfopt hexsalt:cc36d0816f972058bf15539d38 -kdfopt iter:1000 PBKDF2 | tr -d ':') && "
      "openssl enc -d -aes-256-cbc -K $(echo $KI | cut -c1-64) -iv $(echo $KI | cut -c65-96) "
      "-base64 -A -in '" +
      SaveStore::RootFile("Tool").string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string plain;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) plain.append(buf, n);
  // pclose waits for the shell and returns its exit status, so a decryption that openssl rejects
  // shows up here as well as in the text.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(plain, R"({"GoldCoins":42,"OwnedCarsIDs":[0,3]})");
}

TEST_F(SaveStoreTest, WriterOnADamagedRootRefusesToReplaceIt) {
  WriteBytes(SaveStore::RootFile("Damaged"), "this is not base64 !");
  auto w = SaveStore::OpenWriter("Damaged", kAes);
  EXPECT_EQ(w.Status(), SaveStatus::BadBase64);
  // Writing to a failed writer is allowed; the refusal comes at Commit, which returns false and
  // logs one error.
  w.WriteInt("GoldCoins", 1);
  dh::LogCapture log;
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 1);
  // The damaged bytes must stay as they were, so that they can still be set aside or examined.
  EXPECT_EQ(ReadBytes(SaveStore::RootFile("Damaged")), "this is not base64 !");
}

TEST_F(SaveStoreTest, RootNamesCannotLeaveTheStoreFolder) {
  // An empty name, a step up, a subfolder, a leading dot and a space: each must be refused before
  // any path is touched.
  for (const char* bad : {"", "../GameData", "a/b", ".hidden", "Game Data"}) {
    EXPECT_FALSE(SaveStore::RootExists(bad)) << bad;
    auto w = SaveStore::OpenWriter(bad, kAes);
    EXPECT_EQ(w.Status(), SaveStatus::BadRootName) << bad;
    dh::LogCapture log;
    EXPECT_FALSE(w.Commit()) << bad;
  }
  // Counts the data directory, not the store folder, because "../GameData" would land beside that
  // folder. Zero entries also shows that the store folder itself was not created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir_),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(SaveStoreTest, SetAsideKeepsEveryEarlierCopy) {
  std::filesystem::path moved;
  EXPECT_EQ(SaveStore::SetAside("Root", moved), SaveStatus::Missing);
  // The first copy gets the bare suffix, later ones .1 and .2, whichever name is free next.
  const char* expected[] = {"Root.json.corrupt", "Root.json.corrupt.1", "Root.json.corrupt.2"};
  for (int i = 0; i < 3; ++i) {
    WriteBytes(SaveStore::RootFile("Root"), "copy " + std::to_string(i));
    ASSERT_EQ(SaveStore::SetAside("Root", moved), SaveStatus::Ok);
    EXPECT_EQ(moved, SaveStore::Folder() / expected[i]);
    EXPECT_FALSE(SaveStore::RootExists("Root"));
  }
  // Read back after all three moves, so a later move that overwrote an earlier copy would show as
  // the wrong number.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadBytes(SaveStore::Folder() / expected[i]), "copy " + std::to_string(i));
}

// Tests run as root, where permission bits stop nothing: the store's folder is made
// impossible to create by putting a regular file where its parent should be.
TEST_F(SaveStoreTest, CommitIntoAnUncreatableFolderFailsAndSaysSo) {
  const std::filesystem::path blocker = dataDir_ / "not-a-folder";
  WriteBytes(blocker, "x");
  dh::DataDir::SetOverride(blocker);
  auto w = SaveStore::OpenWriter("GameData", kAes);
  // Opening does not touch the blocked folder in a way that fails; the error appears at Commit.
  ASSERT_TRUE(w.Ok());
  w.WriteInt("GoldCoins", 5);
  dh::LogCapture log;
  EXPECT_FALSE(w.Commit());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, dh::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].module, "save");
  // The failure message must not carry the password into the log.
  EXPECT_EQ(log.Lines()[0].message.find("store-test-pass-1"), std::string::npos);
  EXPECT_FALSE(SaveStore::RootExists("GameData"));
}

// A full disk, simulated with a file-size limit (which binds root too): the write of the
// temporary file fails, and the old save must survive byte for byte with no debris.
TEST_F(SaveStoreTest, CommitOnAFullDiskKeepsTheOldFile) {
  {
    auto w = SaveStore::OpenWriter("GameData", kAes);
    w.WriteInt("GoldCoins", 5);
    ASSERT_TRUE(w.Commit());
  }
  const std::string before = ReadBytes(SaveStore::RootFile("GameData"));

  auto w = SaveStore::OpenWriter("GameData", kAes);
  // 500 six-digit numbers with their commas make about 3,500 bytes of text, far over the 64-byte
  // limit set below.
  std::vector<int> big(500, 123456);
  w.WriteIntList("OwnedCarsIDs", big);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tiny = saved;
  // Lowers just the soft limit. The hard limit stays, which lets the process raise the soft one
  // again afterwards.
  tiny.rlim_cur = 64;
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that Commit can handle.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &tiny) != 0) {
    signal(SIGXFSZ, oldHandler);
    GTEST_SKIP() << "cannot lower the file-size limit here";
  }
  dh::LogCapture log;
  // The result is kept and the limit and handler are restored before any check, since the limit
  // holds for the whole process, including files gtest may write.
  bool committed = w.Commit();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(committed);
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("previous save is unchanged"));
  EXPECT_EQ(ReadBytes(SaveStore::RootFile("GameData")), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GameData.json"});
  EXPECT_EQ(*SaveStore::OpenReader("GameData", kAes).ReadInt("GoldCoins"), 5);
}

TEST(DataDir, FollowsXdgThenHomeUnlessOverridden) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  const char* oldHome = getenv("HOME");
  // Copied because setenv may invalidate what getenv returned. From here on the two pointers serve
  // just to tell whether each variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  // An override wins over the environment, so it has to be cleared before the variables can be
  // tested.
  dh::DataDir::SetOverride({});
  dh::DataDir::SetAppName("deadhaul");

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(dh::DataDir::Path(), "/xdg/data/deadhaul");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(dh::DataDir::Path(), "/home/player/.local/share/deadhaul");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dh::DataDir::Path(), "/home/player/.local/share/deadhaul");
  // The path is normalised: "elsewhere/.." cancels out.
  dh::DataDir::SetOverride("/tmp/elsewhere/../chosen");
  EXPECT_EQ(dh::DataDir::Path(), "/tmp/chosen");
  EXPECT_EQ(SaveStore::RootFile("GameData"), "/tmp/chosen/SaveStore/GameData.json");
  dh::DataDir::SetOverride({});

  // A variable that was unset is unset again rather than left empty, so later tests see the
  // environment they started with.
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}
