// scripts/screens.sh end to end: it takes every picture the README's gallery shows, each a
// picture of its own screen.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/TestDisplay.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

TEST(ScreensScript, TakesEveryPictureOfTheReadmesGallery) {
  TestDisplay::Get();
  TempFolder out("screens");
  const std::string source = DEADHAUL_SOURCE_DIR;
  // The DEADHAUL variable hands the script the binary under test. If the script hangs, timeout
  // ends it after 280 seconds with a non-zero code, which fails the assertion below.
  const program::Result r =
      program::Shell("DEADHAUL=" + program::Quoted(DEADHAUL_BINARY) + " timeout 280 bash " +
                     program::Quoted(source + "/scripts/screens.sh") + " --out " +
                     program::Quoted(out.path.string()));
  ASSERT_EQ(r.code, 0) << r.out;

  std::set<std::string> shown;
  const std::string readme = ReadTextFile(fs::path(source) / "README.md");
  // Picture names are lowercase letters and hyphens; a name with a digit would not be matched. The
  // set counts a picture named twice in the README once.
  const std::regex picture("docs/screens/([a-z-]+)\\.png");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture);
       it != std::sregex_iterator(); ++it)
    shown.insert((*it)[1]);
  std::set<std::string> taken;
  // Every entry of the folder counts by its stem, so a stray file left by the script would break
  // the equality below.
  for (const auto& e : fs::directory_iterator(out.path)) taken.insert(e.path().stem().string());
  // Without a lower bound, two empty sets would compare equal and pass.
  EXPECT_GE(shown.size(), 14u) << "the gallery's pictures";
  EXPECT_EQ(taken, shown) << "the script and the README's gallery name the same pictures\n"
                          << r.out;

  // Each its own screen: drawn, and no two alike.
  std::map<std::vector<unsigned char>, std::string> seen;
  for (const std::string& name : taken) {
    SCOPED_TRACE(name);
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so the buffer is w * h *
    // 3 bytes.
    stbi_uc* data = stbi_load((out.path / (name + ".png")).c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> rgb(data, data + std::size_t(w) * std::size_t(h) * 3);
    stbi_image_free(data);
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    EXPECT_GT(colours.size(), 30u) << "a drawn screen, not a blank one";
    // The pixels are the key: when they are already there, emplace inserts nothing and `at` points
    // to the earlier picture, whose name goes into the message.
    const auto [at, fresh] = seen.emplace(std::move(rgb), name);
    EXPECT_TRUE(fresh) << "the same picture as " << at->second;
  }
}
