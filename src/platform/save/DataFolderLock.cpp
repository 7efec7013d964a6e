#include "platform/save/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace dh {
namespace {

constexpr std::string_view kModule = "save";

struct LockState {
  std::filesystem::path folder;  // the data folder the answer is for
  DataFolderLock::State state = DataFolderLock::State::NotAsked;
  int fd = -1;
};

LockState& S() {
  static LockState state;
  return state;
}

// Holds the lock: records this process in the file, for the message the other game shows.
void WritePid(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
}

DataFolderLock::State TryLock(const std::filesystem::path& folder, int& fdOut) {
  // A folder that cannot be made is said by the commit that fails on it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return DataFolderLock::State::Unavailable;
  const std::filesystem::path file = folder / DataFolderLock::kFileName;
  // O_NOFOLLOW and non-blocking: a link or a FIFO put in its place is not followed or waited on.
  const int fd =
      ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    Log::Warning(kModule, "cannot lock the data folder " + folder.string() + " (" +
                              std::generic_category().message(errno) +
                              "); another game on it would not be noticed");
    return DataFolderLock::State::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    WritePid(fd);
    fdOut = fd;
    return DataFolderLock::State::Held;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return DataFolderLock::State::InUse;
  Log::Warning(kModule, "cannot lock the data folder " + folder.string() + " (" +
                            std::generic_category().message(err) +
                            "); another game on it would not be noticed");
  return DataFolderLock::State::Unavailable;
}

}  // namespace

DataFolderLock::State DataFolderLock::Acquire() {
  LockState& s = S();
  const std::filesystem::path folder = DataDir::Path();
  if (s.state != State::NotAsked && s.folder == folder) return s.state;
  Release();
  s.folder = folder;
  s.state = TryLock(folder, s.fd);
  return s.state;
}

DataFolderLock::State DataFolderLock::Current() {
  const LockState& s = S();
  return s.folder == DataDir::Path() ? s.state : State::NotAsked;
}

long DataFolderLock::Holder() {
  std::string text;
  if (RegularFile::Read(File(), 64, text) != FileStatus::Ok) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && pid > 0 ? pid : 0;
}

std::filesystem::path DataFolderLock::File() { return DataDir::Path() / kFileName; }

void DataFolderLock::Release() {
  LockState& s = S();
  // Closing, not LOCK_UN: unlocking would also free a lock this process shares with a parent
  // it was forked from.
  if (s.fd >= 0) ::close(s.fd);
  s = LockState{};
}

}  // namespace dh
