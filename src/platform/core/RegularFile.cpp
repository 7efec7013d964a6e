/*
 * Reads and appends to regular files only, with limits on the size and line length it accepts when
 * reading. Open checks the file, Fill pulls chunks into a buffer, and NextLine cuts lines from it,
 * while the static Read gathers the whole buffer. A failure is kept in status_ and closes the
 * descriptor, so further reads stop until the next Open.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace dh {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

std::string ErrnoText(int err) { return std::generic_category().message(err); }

}  // namespace

// Assignment closes the target's descriptor first, so the member defaults must leave fd_ negative
// here.
RegularFile::RegularFile(RegularFile&& other) noexcept { *this = std::move(other); }

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this == &other) return *this;
  Close();
  // The source is left with -1, so just one of the two objects closes the descriptor.
  fd_ = std::exchange(other.fd_, -1);
  status_ = other.status_;
  error_ = std::move(other.error_);
  maxBytes_ = other.maxBytes_;
  readBytes_ = other.readBytes_;
  buffer_ = std::move(other.buffer_);
  at_ = other.at_;
  ended_ = other.ended_;
  return *this;
}

RegularFile::~RegularFile() { Close(); }

// May be called repeatedly. Status, error text and buffer stay, so a caller can still ask why
// reading stopped.
void RegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileStatus RegularFile::Open(const std::filesystem::path& path, std::size_t maxBytes) {
  Close();
  buffer_.clear();
  error_.clear();
  at_ = readBytes_ = 0;
  ended_ = false;
  maxBytes_ = maxBytes;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    const int err = errno;
    // ENOTDIR means that a parent in the path is a file, so nothing can exist below it.
    if (err == ENOENT || err == ENOTDIR) return status_ = FileStatus::Missing;
    error_ = ErrnoText(err);
    return status_ = FileStatus::IoError;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the very file that will
  // be read even if the path is replaced meanwhile.
  if (::fstat(fd_, &st) != 0) {
    error_ = ErrnoText(errno);
    status_ = FileStatus::IoError;
  } else if (!S_ISREG(st.st_mode)) {
    status_ = FileStatus::NotRegular;
  } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    status_ = FileStatus::TooLarge;
  } else {
    return status_ = FileStatus::Ok;
  }
  Close();
  return status_;
}

// Reads the next chunk behind what is left of the buffer; false at the end or on a failure.
bool RegularFile::Fill() {
  if (fd_ < 0 || ended_) return false;
  // Drops the lines already handed out, so the buffer does not grow with the file. Offsets found
  // before this call are no longer valid.
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kChunkBytes);
  ssize_t n = 0;
  do {
    n = ::read(fd_, buffer_.data() + kept, kChunkBytes);
  } while (n < 0 && errno == EINTR);
  // Shrinks back to the bytes that really arrived; after an error or at the end, just the kept
  // part remains.
  buffer_.resize(kept + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n < 0) {
    error_ = ErrnoText(errno);
    status_ = FileStatus::IoError;
    Close();
    return false;
  }
  if (n == 0) {
    // The status stays Ok here, which is how callers tell the end of the file from a failure.
    ended_ = true;
    return false;
  }
  // Counts all bytes read since Open, not those in the buffer, so consumed lines still count
  // towards the limit. Exactly maxBytes passes.
  readBytes_ += static_cast<std::size_t>(n);
  if (readBytes_ > maxBytes_) {
    // The size said it fitted, but the file kept growing (or never ends).
    status_ = FileStatus::TooLarge;
    Close();
    return false;
  }
  return true;
}

// For "a\r\nb" the first call gives "a" and moves at_ to 3. The second finds no newline, Fill
// reports the end, and the loop comes round once more to give "b". The third returns false.
bool RegularFile::NextLine(std::string& line, std::size_t maxLine) {
  line.clear();
  while (status_ == FileStatus::Ok) {
    const std::size_t end = buffer_.find('\n', at_);
    const std::size_t length = (end == std::string::npos ? buffer_.size() : end) - at_;
    // Checked before a newline is found, so an endless line stops after at most about one chunk
    // beyond maxLine. A trailing '\r' counts towards the length.
    if (length > maxLine) {
      status_ = FileStatus::LineTooLong;
      Close();
      return false;
    }
    if (end != std::string::npos || (ended_ && length > 0)) {
      line.assign(buffer_, at_, length);
      at_ += length + (end != std::string::npos ? 1 : 0);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    if (!Fill()) {
      // At the end of the file, unread bytes are a last line without a newline; going round again
      // returns it.
      if (status_ != FileStatus::Ok || at_ >= buffer_.size()) return false;
    }
  }
  return false;
}

FileStatus RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                             std::string& out, std::string* error) {
  out.clear();
  RegularFile file;
  FileStatus status = file.Open(path, maxBytes);
  // No line is taken, so at_ stays 0 and Fill keeps adding to the same buffer until it holds the
  // whole file.
  while (status == FileStatus::Ok && file.Fill()) {
  }
  // Fill returns false both at the end and on failure; the status tells which, and out stays empty
  // unless it is Ok.
  status = file.status_;
  if (status == FileStatus::Ok) out = std::move(file.buffer_);
  if (error) *error = file.error_;
  return status;
}

FileStatus RegularFile::Append(const std::filesystem::path& path, std::string_view text,
                               std::string* error) {
  auto fail = [&](FileStatus status, int err) {
    if (error) *error = err ? ErrnoText(err) : std::string();
    return status;
  };
  // Non-blocking: a FIFO without a reader then fails at once (ENXIO) instead of waiting.
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO || err == EISDIR) return fail(FileStatus::NotRegular, 0);
    // O_CREAT would make a missing file, so ENOENT points to a missing parent folder, which is not
    // created here.
    return fail(err == ENOENT || err == ENOTDIR ? FileStatus::Missing : FileStatus::IoError, err);
  }
  struct stat st {};
  FileStatus status = FileStatus::Ok;
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    status = FileStatus::IoError;
  } else if (!S_ISREG(st.st_mode)) {
    status = FileStatus::NotRegular;
  }
  // A write may take only part of the text, so the rest is tried again. On a later failure the
  // part already written stays in the file.
  while (status == FileStatus::Ok && !text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno and could repeat for ever, so it counts as an I/O error.
      err = n < 0 ? errno : EIO;
      status = FileStatus::IoError;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  // Some write errors show up only at close; an earlier failure keeps its own status and text.
  if (::close(fd) != 0 && status == FileStatus::Ok) {
    err = errno;
    status = FileStatus::IoError;
  }
  return fail(status, err);
}

const char* RegularFile::Describe(FileStatus status) {
  switch (status) {
    case FileStatus::Ok:
      return "ok";
    case FileStatus::Missing:
      return "not found";
    case FileStatus::IoError:
      return "it could not be read or written";
    case FileStatus::NotRegular:
      return "it is not a regular file";
    case FileStatus::TooLarge:
      return "it is larger than allowed";
    case FileStatus::LineTooLong:
      return "a line is longer than allowed";
  }
  return "unknown";
}

}  // namespace dh
