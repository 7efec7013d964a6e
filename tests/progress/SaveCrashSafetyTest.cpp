// A process killed at any moment of a commit leaves a save that opens, and the next start
// clears what the interrupted commit left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveFixture.h"
#include "progress/SaveManager.h"

namespace fs = std::filesystem;
using SDM = SaveDataManager;

namespace {

// Commits the spendables group over and over, each time with a higher balance and the gas
// `gasAhead` above the coins; tells the parent through `ready` once the first commit is done
// (or refused), so every kill lands in the loop.
[[noreturn]] void CommitForever(int ready, int gasAhead = 0) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  dh::LogCapture quiet;
  for (int i = 1; i < 1000000; ++i) {
    SDM::GoldCoins = i;
    SDM::GasTanks = i + gasAhead;
    SaveManager::SaveSpendables();
    if (i == 1) {
      char one = 1;
      (void)!::write(ready, &one, 1);
      ::close(ready);
    }
  }
  ::_exit(0);
}

// A child that commits forever as a game of its own (not sharing the parent's lock); returns
// once it has tried its first commit.
pid_t StartCommitter(int gasAhead) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    dh::DataFolderLock::Release();
    CommitForever(ready[1], gasAhead);
  }
  ::close(ready[1]);
  char one = 0;
  if (child < 0 || ::read(ready[0], &one, 1) != 1) child = -1;
  ::close(ready[0]);
  return child;
}

void Kill(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

int TemporaryFiles() {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dh::SaveStore::Folder()))
    if (e.path().filename().string().rfind(".GameData.json.", 0) == 0) ++n;
  return n;
}

}  // namespace

using SaveCrashSafety = SaveFixture;

TEST_F(SaveCrashSafety, SigkillMidCommitNeverLeavesABrokenSave) {
  StartGame();
  SDM::GasTanks = 0;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  // The kills must land anywhere in a commit whatever the build's speed (a sanitizer build
  // commits several times slower): the delays span two commits as this build makes them.
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(SaveManager::SaveSpendables());
  const double commitUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
          .count() /
      5.0;
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayUs(0, std::max(400, static_cast<int>(2.0 * commitUs)));
  int lastCoins = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      CommitForever(ready[1]);
    }
    ::close(ready[1]);
    char one = 0;
    ASSERT_EQ(::read(ready[0], &one, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // Whatever moment the kill hit, the save is whole: all fourteen keys, a balance that
    // some commit wrote (each round's child starts counting from 1 again).
    nlohmann::ordered_json root = StoredRoot();
    ASSERT_TRUE(root.is_object()) << "round " << round;
    ASSERT_EQ(root.size(), 14u) << root.dump();
    ASSERT_EQ(root["GoldCoins"], root["GasTanks"]) << root.dump();
    lastCoins = root["GoldCoins"].get<int>();
    ASSERT_GE(lastCoins, 0);
  }
  // Some kills landed between the temporary file and its rename (left over, still locked by
  // nobody): the next start must clear them.
  ASSERT_GT(TemporaryFiles(), 0);

  SDM::ResetToDefaults();
  dh::LogCapture log;
  StartGame();
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 0);
  EXPECT_EQ(SDM::GoldCoins, lastCoins);
  EXPECT_EQ(TemporaryFiles(), 0) << "the start must clear interrupted commits";
}

// Two games on one folder: the first one's commits are killed at any moment, the second one
// commits all the while and after the first is gone. The save is always whole and always the
// first game's (the second writes its gas one above its coins), and a game started after both
// takes over cleanly.
TEST_F(SaveCrashSafety, TwoGamesOnOneFolderNeverMixTheirSaves) {
  StartGame();
  SDM::GasTanks = 0;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(SaveManager::SaveSpendables());
  const double commitUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
          .count() /
      5.0;
  dh::DataFolderLock::Release();  // this process only watches from here on
  std::mt19937 rng(20270101);
  std::uniform_int_distribution<int> delayUs(0, std::max(400, static_cast<int>(2.0 * commitUs)));
  int lastCoins = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t first = StartCommitter(0);
    ASSERT_GT(first, 0);
    const pid_t second = StartCommitter(1);
    ASSERT_GT(second, 0);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    Kill(first);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));  // the second goes on alone for a while
    Kill(second);

    nlohmann::ordered_json root = StoredRoot();
    ASSERT_TRUE(root.is_object()) << "round " << round;
    ASSERT_EQ(root.size(), 14u) << root.dump();
    ASSERT_EQ(root["GoldCoins"], root["GasTanks"]) << "the second game wrote: " << root.dump();
    lastCoins = root["GoldCoins"].get<int>();
  }

  SDM::ResetToDefaults();
  dh::LogCapture log;
  StartGame();
  EXPECT_EQ(dh::DataFolderLock::Current(), dh::DataFolderLock::State::Held);
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 0);
  EXPECT_EQ(SDM::GoldCoins, lastCoins);
  EXPECT_EQ(TemporaryFiles(), 0);
}
