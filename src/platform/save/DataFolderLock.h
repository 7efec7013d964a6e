#pragma once
#include <filesystem>

namespace dh {

// One game at a time saves into a data folder. Each game keeps its progress in memory and
// writes it whole, so two games on one folder would each overwrite the other's rewards. The
// first process to ask holds an exclusive lock on DataDir::Path()/kFileName for as long as it
// runs; a process that asks while another holds it learns that the folder is in use, and its
// save store then refuses every commit (it plays on without saving). The lock is the
// operating system's: it goes with its process however that ends, so a game that crashed
// never leaves the folder locked.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  enum class State {
    NotAsked,     // nothing asked for the current data folder yet
    Held,         // this process holds it
    InUse,        // another process held it when this one asked
    Unavailable,  // no lock can be taken here (a read-only folder, no lock support)
  };

  // Asks for the current data folder, creating it if needed; the answer is kept for that
  // folder, and a folder once found in use stays so for this process (by the time the other
  // game lets go, this game's record is behind what it saved). Asking for another folder
  // (--data-dir changed) first lets go of the previous one.
  static State Acquire();
  // The answer kept for the current data folder, without asking.
  static State Current();
  // The process id the holder wrote into the lock file, 0 when unknown.
  static long Holder();
  static std::filesystem::path File();
  // Lets go of a held lock (closing this process's handle; a lock a forked parent shares
  // stays the parent's) and forgets the answer: tests, and a child acting as another game.
  static void Release();
};

}  // namespace dh
