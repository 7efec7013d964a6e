// Replays the fuzz targets' seed corpus and every regression input (inputs a fuzzer once
// found a fault with) in the ordinary build, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

// The name serves twice: it is the target's folder under DEADHAUL_FUZZ_DATA and the label in the
// message about a missing corpus.
struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {{"save_file", fuzz::SaveFile},
                           {"save_root", fuzz::SaveRoot},
                           {"save_commit", fuzz::SaveCommit},
                           {"content", fuzz::Content}};

// Collects the regular files of both folders in whatever order the file system lists them,
// skipping names that start with a dot.
std::vector<fs::path> Inputs(const char* target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regressions"}) {
    fs::path dir = fs::path(DEADHAUL_FUZZ_DATA) / target / kind;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so a target may have no regressions folder.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  }
  return files;
}

}  // namespace

TEST(FuzzReplay, EveryKeptInputRunsCleanThroughItsTarget) {
  for (const Target& t : kTargets) {
    const std::vector<fs::path> inputs = Inputs(t.name);
    // Without this check an empty list would pass, since the loop below would run nothing.
    EXPECT_FALSE(inputs.empty()) << t.name << " has no seed corpus";
    for (const fs::path& file : inputs) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(t.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}
