#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dh {

// Why a file could not be read or appended to.
enum class FileStatus {
  Ok,
  Missing,      // nothing at the path (or a parent is not a folder)
  IoError,      // it could not be opened, read or written (Error() says why)
  NotRegular,   // a folder, FIFO, socket or device: refused without waiting on it
  TooLarge,     // more bytes than the cap, by its size or by what reading it gave
  LineTooLong,  // a line past the cap of NextLine
};

// The files the program is handed (saves, content, recordings, its event log) may be
// anything a path can name. Each is opened without blocking, accepted only when it is a
// regular file, and read within a byte cap checked both on its size and while reading (a
// file whose size says 0 may still be endless), so a FIFO, a device or a huge file costs
// nothing and never hangs the program.
class RegularFile {
 public:
  RegularFile() = default;
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // The whole file, at most `maxBytes`, into `out` (empty unless Ok). `error` gets a short
  // reason ("Permission denied") for IoError.
  static FileStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         std::string* error = nullptr);
  // Appends `text` with one write (lines of several processes do not mix), creating the
  // file. Something else than a regular file in its place is left alone: NotRegular.
  static FileStatus Append(const std::filesystem::path& path, std::string_view text,
                           std::string* error = nullptr);
  // A short phrase for messages ("it is not a regular file").
  static const char* Describe(FileStatus status);

  // Opens the file to read it a line at a time, at most `maxBytes` in all.
  FileStatus Open(const std::filesystem::path& path, std::size_t maxBytes);
  // The next line without its end ('\n', and a '\r' before it). False at the end of the file
  // or on a failure, which Status() then tells: a line longer than `maxLine` stops reading
  // without holding more than that in memory.
  bool NextLine(std::string& line, std::size_t maxLine);
  FileStatus Status() const { return status_; }
  const std::string& Error() const { return error_; }

 private:
  void Close();
  bool Fill();

  int fd_ = -1;
  FileStatus status_ = FileStatus::Missing;
  std::string error_;
  std::size_t maxBytes_ = 0;
  std::size_t readBytes_ = 0;
  std::string buffer_;
  std::size_t at_ = 0;  // the first byte of buffer_ not yet handed out
  bool ended_ = false;
};

}  // namespace dh
