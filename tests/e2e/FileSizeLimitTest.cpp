// Under a file-size limit (ulimit -f) the game used to die of SIGXFSZ mid-commit, leaving a
// temporary file; now every write fails like on a full disk and the game plays on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(FileSizeLimit, GamePlaysOnAndLeavesNoTemporaryFile) {
  TempFolder dir("fsize");
  // stderr goes through a pipe: a file would itself be over the limit.
  const std::string game =
      program::GameCommand("--headless --scene run --frames 30", {.dataDir = dir.path.string()});
  const program::Result r =
      program::Shell("bash -c " + program::Quoted("set -o pipefail; ulimit -f 0; " + game +
                                                  " 2>&1 >/dev/null | cat"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("File too large; the previous save is unchanged"), std::string::npos)
      << r.out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir.path / "SaveStore", ec))
    ADD_FAILURE() << "left behind: " << e.path();
}
