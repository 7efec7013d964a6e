// A recording handed to --replay may be anything: it is read without waiting on it, within its
// size, and holds no more frames than the command line allows a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "replay/ReplayFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader =
    "{\"format\":\"deadhaul-replay\",\"version\":\"deadhaul 0.1\",\"seed\":1,\"dt\":0.02,"
    "\"scene\":\"run\"}\n";

class ReplayFileTest : public ::testing::Test {
 protected:
  // Every call replaces the same r.jsonl, so a path returned earlier then names the newest text.
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path reaches Load.
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "r.jsonl";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path.string();
  }
  // Must stay declared before dir_, which is initialised from its path: members are built in
  // declaration order.
  TempFolder folder_{"replay-file"};
  fs::path dir_ = folder_.path;
};

}  // namespace

// The cap itself is allowed and one more is not: 10000000 loads, 10000001 is refused. The same
// limit holds for the end line, for events and for checkpoints.
TEST_F(ReplayFileTest, FrameNumbersStopAtTheLongestRunTheCommandLineAllows) {
  struct Case {
    const char* what;
    std::string body;
    const char* said;  // empty: it loads
  };
  // The large numbers guard against wrapping or rounding into range: 9007199254740992 is 2^53, up
  // to which a double holds every whole number, and 18446744073709551615 is 2^64-1, too large for
  // a signed 64-bit integer. 2e7 is 20000000, written in JSON's float form.
  const Case cases[] = {
      {"end at the cap", "{\"end\":10000000,\"hash\":\"0000000000000000\"}\n", ""},
      {"end in the middle",
       "{\"f\":5000000,\"hash\":\"0000000000000000\"}\n{\"end\":5000001,\"hash\":"
       "\"0000000000000000\"}\n",
       ""},
      {"end one past", "{\"end\":10000001,\"hash\":\"0000000000000000\"}\n",
       "line 2: bad end frame (a whole number from 0 to 10000000)"},
      {"end at 2^53", "{\"end\":9007199254740992,\"hash\":\"0000000000000000\"}\n",
       "line 2: bad end frame"},
      {"end past 64 bits", "{\"end\":18446744073709551615,\"hash\":\"0000000000000000\"}\n",
       "line 2: bad end frame"},
      {"end written as a float", "{\"end\":2e7,\"hash\":\"0000000000000000\"}\n",
       "line 2: bad end frame"},
      {"event one past", "{\"f\":10000001,\"e\":\"down\",\"x\":0.5,\"y\":0.5}\n",
       "line 2: bad frame number"},
      {"checkpoint one past", "{\"f\":10000001,\"hash\":\"0000000000000000\"}\n",
       "line 2: bad frame number"},
  };
  for (const Case& c : cases) {
    ReplayFile file;
    std::string error;
    const bool loaded = ReplayFile::Load(Write(kHeader + c.body), file, error);
    if (*c.said == '\0') {
      EXPECT_TRUE(loaded) << c.what << ": " << error;
    } else {
      EXPECT_FALSE(loaded) << c.what;
      // Only a part of the message is compared, so text around it, such as a path, may change
      // freely.
      EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
  }
}

TEST_F(ReplayFileTest, WhatIsNotARecordingIsRefusedWithoutReadingItWhole) {
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  // Past the cap by its size alone: a sparse file, nothing of it is read.
  const fs::path big = dir_ / "big.jsonl";
  std::ofstream(big) << kHeader;
  // One byte over the cap. The file grows without its contents being written out, so the case
  // stays cheap.
  fs::resize_file(big, ReplayFile::kMaxFileBytes + 1);
  // One endless line: refused once it passes the longest line, not at its end.
  const fs::path longLine = dir_ / "long.jsonl";
  // 8 << 20 is 8388608 spaces with no newline after them. That is well under the 64 MB size cap,
  // so the refusal has to come from the line limit.
  std::ofstream(longLine) << kHeader << std::string(8 << 20, ' ');
  struct Case {
    const char* what;
    fs::path path;
    const char* said;
  };
  const Case cases[] = {
      {"FIFO", dir_ / "fifo", "is not a regular file"},
      {"endless device", dir_ / "zero", "is not a regular file"},
      {"past the size cap", big, "larger than 64 MB, the most a recording may have"},
      {"endless line", longLine, "line 2: line too long"},
      {"missing", dir_ / "none", "cannot open"},
  };
  for (const Case& c : cases) {
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(c.path.string(), file, error)) << c.what;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
  }
}
