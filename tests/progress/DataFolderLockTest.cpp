// Two games on one data folder each wrote their own progress over the other's: the second
// game now loads the save, plays on and never writes it, and says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveFixture.h"
#include "progress/SaveManager.h"

using dh::DataFolderLock;
using dh::LogCapture;
using dh::LogLevel;
using SDM = SaveDataManager;

namespace {

// Another game: a child process that takes the folder's lock and holds it until it is killed.
class OtherGame {
 public:
  OtherGame() {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      DataFolderLock::Release();  // the parent's handle is not this game's
      const char held = DataFolderLock::Acquire() == DataFolderLock::State::Held ? 1 : 0;
      (void)!::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    if (pid_ > 0 && ::read(ready[0], &held, 1) == 1) held_ = held == 1;
    ::close(ready[0]);
  }
  ~OtherGame() { Quit(); }
  bool Held() const { return held_; }
  pid_t Pid() const { return pid_; }
  void Quit() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace

using DataFolderLockTest = SaveFixture;

TEST_F(DataFolderLockTest, ASecondGameLoadsTheSaveButNeverWritesIt) {
  StartGame();
  SDM::GoldCoins = 500;
  ASSERT_TRUE(SaveManager::SaveSpendables());
  DataFolderLock::Release();  // this process now plays the second game
  OtherGame first;
  ASSERT_TRUE(first.Held());
  const std::string before = ReadBytes(SaveFile());

  SDM::ResetToDefaults();
  LogCapture log;
  StartGame();
  EXPECT_EQ(DataFolderLock::Current(), DataFolderLock::State::InUse);
  EXPECT_TRUE(log.Contains("is in use by another game (process " + std::to_string(first.Pid()) +
                           "): this game plays without saving"));
  EXPECT_EQ(SDM::GoldCoins, 500) << "the save still loads";

  // Every way this game could write is refused, each saying why.
  SDM::GoldCoins = 9999;
  log.Clear();
  EXPECT_FALSE(SaveManager::SaveSpendables());
  EXPECT_FALSE(SaveManager::SavePrefs());
  EXPECT_FALSE(SaveManager::ResetSave());
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("GameData not saved: the data folder"));
  EXPECT_EQ(ReadBytes(SaveFile()), before);

  // The first game quits: this one's record is behind what it saved, so it still keeps off.
  first.Quit();
  EXPECT_FALSE(SaveManager::SaveSpendables());
  EXPECT_EQ(ReadBytes(SaveFile()), before);

  // A game started afterwards holds the folder and saves.
  DataFolderLock::Release();
  SDM::ResetToDefaults();
  StartGame();
  EXPECT_EQ(DataFolderLock::Current(), DataFolderLock::State::Held);
  SDM::GoldCoins = 600;
  EXPECT_TRUE(SaveManager::SaveSpendables());
  EXPECT_EQ(StoredRoot()["GoldCoins"], 600);
}

TEST_F(DataFolderLockTest, EachFolderHasItsOwnLockAndACrashLetsGo) {
  // Holding one folder does not stop a game on another.
  OtherGame elsewhere;
  ASSERT_TRUE(elsewhere.Held());
  const std::filesystem::path other = dataDir_ / "other";
  dh::DataDir::SetOverride(other);
  EXPECT_EQ(DataFolderLock::Acquire(), DataFolderLock::State::Held);
  EXPECT_EQ(DataFolderLock::Holder(), ::getpid());
  EXPECT_TRUE(std::filesystem::exists(other / DataFolderLock::kFileName));
  // Asking for the first folder again lets go of the second.
  dh::DataDir::SetOverride(dataDir_);
  EXPECT_EQ(DataFolderLock::Acquire(), DataFolderLock::State::InUse);
  dh::DataDir::SetOverride(other);
  EXPECT_EQ(DataFolderLock::Current(), DataFolderLock::State::NotAsked);

  // A game killed outright leaves nothing locked.
  elsewhere.Quit();
  DataFolderLock::Release();
  dh::DataDir::SetOverride(dataDir_);
  EXPECT_EQ(DataFolderLock::Acquire(), DataFolderLock::State::Held);
}
