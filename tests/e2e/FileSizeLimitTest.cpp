// Under a file-size limit (ulimit -f) the game used to die of SIGXFSZ mid-commit, leaving a
// temporary file; now every write fails like on a full disk and the game plays on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(FileSizeLimit, GamePlaysOnAndLeavesNoTemporaryFile) {
  const fs::path dir = fs::temp_directory_path() / ("deadhaul-fsize-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // stderr goes through a pipe: a file would itself be over the limit.
  const std::string cmd = "bash -c \"set -o pipefail; ulimit -f 0; '" + std::string(DEADHAUL_BINARY) +
                          "' --headless --scene run --frames 30 --data-dir '" + dir.string() +
                          "' 2>&1 >/dev/null | cat\"";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("File too large; the previous save is unchanged"), std::string::npos) << out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir / "SaveStore", ec))
    ADD_FAILURE() << "left behind: " << e.path();
  fs::remove_all(dir);
}
