// Whatever a path names, reading it answers at once: only a regular file is read, and never
// past its cap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/RegularFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using dh::FileStatus;
using dh::RegularFile;

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  // Binary mode keeps "\r\n" as written. The stream is a temporary that closes at the end of its
  // statement, so the bytes are in the file before the path is returned.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  // Must stay above dir_, which is initialized from it.
  TempFolder folder_{"file-test"};
  fs::path dir_ = folder_.path;
};

}  // namespace

TEST_F(RegularFileTest, OnlyARegularFileWithinItsCapIsRead) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // The link leads to a device, so the answer has to be about what the path ends at, not about the
  // link.
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_directories(dir_ / "folder");
  Write("ten", "0123456789");
  struct Case {
    const char* what;
    fs::path path;
    std::size_t cap;
    FileStatus status;
    const char* bytes;
  };
  // The cap is inclusive: ten bytes pass with a cap of 10 and are too many for 9. A path that runs
  // through a file counts as missing, like one that isn't there.
  const Case cases[] = {
      {"missing", dir_ / "none", 100, FileStatus::Missing, ""},
      {"below a file", dir_ / "ten" / "x", 100, FileStatus::Missing, ""},
      {"FIFO without a writer", dir_ / "fifo", 100, FileStatus::NotRegular, ""},
      {"endless device", dir_ / "zero", 100, FileStatus::NotRegular, ""},
      {"folder", dir_ / "folder", 100, FileStatus::NotRegular, ""},
      {"at its cap", dir_ / "ten", 10, FileStatus::Ok, "0123456789"},
      {"one byte past", dir_ / "ten", 9, FileStatus::TooLarge, ""},
      // Its size says 0, yet reading it gives more than the cap.
      {"growing while read", "/proc/self/maps", 16, FileStatus::TooLarge, ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that a refused read empties the output and doesn't leave old text
    // for the caller to take as the file's.
    std::string out = "stale";
    EXPECT_EQ(RegularFile::Read(c.path, c.cap, out), c.status) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
  }
}

TEST_F(RegularFileTest, LinesComeOneAtATimeAndALongOneStopsTheReading) {
  const fs::path path = Write("lines", "first\r\n\nthird\n" + std::string(40, 'x') + "\nlast");
  RegularFile file;
  ASSERT_EQ(file.Open(path, 1000), FileStatus::Ok);
  std::vector<std::string> lines;
  std::string line;
  while (file.NextLine(line, 39)) lines.push_back(line);
  // The "\r" goes with the line end and an empty line counts as a line. The 40 x's exceed the
  // limit of 39, so the loop stops there and "last" is never reached.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third"}));
  // NextLine returns false both at the end and on an error; only the status tells them apart.
  EXPECT_EQ(file.Status(), FileStatus::LineTooLong);

  // Opening the same object again starts from the first line and forgets the earlier error.
  ASSERT_EQ(file.Open(path, 1000), FileStatus::Ok);
  lines.clear();
  while (file.NextLine(line, 40)) lines.push_back(line);
  EXPECT_EQ(file.Status(), FileStatus::Ok);
  // The limit is inclusive too, and a last line without a line end still comes.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third", std::string(40, 'x'), "last"}));

  // A long file is refused by its size, before any line.
  ASSERT_EQ(file.Open(path, 20), FileStatus::TooLarge);
  // After a refused Open there is nothing to read, and NextLine says so at once.
  EXPECT_FALSE(file.NextLine(line, 40));
}

TEST_F(RegularFileTest, AppendLeavesAnythingButARegularFileAlone) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: opening it to write would wait for one.
  EXPECT_EQ(RegularFile::Append(fifo, "line\n"), FileStatus::NotRegular);
  // A reader is there: still not a file, and nothing is written into the pipe.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(RegularFile::Append(fifo, "line\n"), FileStatus::NotRegular);
  char buf[8];
  // Zero means that no writer is left, -1 that nothing is there to read yet. Either way no byte
  // arrived.
  EXPECT_LE(::read(reader, buf, sizeof buf), 0);
  ::close(reader);
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(RegularFile::Append(dir_ / "folder", "line\n"), FileStatus::NotRegular);
  // Append makes a missing file, as below, but not a missing folder.
  EXPECT_EQ(RegularFile::Append(dir_ / "none" / "log", "line\n"), FileStatus::Missing);

  const fs::path log = dir_ / "log";
  EXPECT_EQ(RegularFile::Append(log, "one\n"), FileStatus::Ok);
  EXPECT_EQ(RegularFile::Append(log, "two\n"), FileStatus::Ok);
  std::string text;
  ASSERT_EQ(RegularFile::Read(log, 100, text), FileStatus::Ok);
  EXPECT_EQ(text, "one\ntwo\n");
}
