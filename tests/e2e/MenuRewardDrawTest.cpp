// The menu right after a rewarded run, drawn: reward icons fly over the home tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DrawFixture.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "progress/SaveDataManager.h"
#include "scenes/MenuScene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The home tab 0.6 s after the menu opens on a fresh save: every icon of a burst has popped
// in by then and none has left.
bool DrawMenu(bool rewarded, Picture& shot) {
  TempFolder dir("menu-draw");
  SaveDataManager::ResetToDefaults();
  SaveDataManager::ShowRewardAnimationAtStart = rewarded;
  bool ready = false;
  {
    WindowedScene w(
        {.build =
             [](dh::SceneBuild& b) { BuildMenuScene(b, MenuSceneOptions{.bootedDirectly = true}); },
         .dataDir = dir.path,
         .quietLog = true});
    ready = w.Ready();
    if (ready) {
      w.Frames(36);
      shot = w.Shot();
      // DEADHAUL_SHOT_DIR keeps the picture, and one mid-flight, to look at.
      if (const char* out = std::getenv("DEADHAUL_SHOT_DIR")) {
        const std::string name = std::string(out) + (rewarded ? "/menu_reward" : "/menu_plain");
        dh::Screenshot::WritePng(name + ".png", shot.width, shot.height, shot.rgb);
        w.Frames(24);
        Picture flight = w.Shot();
        dh::Screenshot::WritePng(name + "_flight.png", flight.width, flight.height, flight.rgb);
      }
      // The menu saved where it was told to, not into the player's own data folder.
      EXPECT_TRUE(fs::exists(dir.path / "SaveStore" / "GameData.json"));
    }
  }
  return ready;
}

}  // namespace

TEST(MenuRewardDrawing, IconsFlyOverTheHomeTabOnlyAfterARewardedRun) {
  Picture plain, rewarded;
  if (!DrawMenu(false, plain)) GTEST_SKIP() << "no GL 3.3 display";
  ASSERT_TRUE(DrawMenu(true, rewarded));
  EXPECT_FALSE(SaveDataManager::ShowRewardAnimationAtStart) << "shown once, then cleared";
  ASSERT_EQ(plain.width, rewarded.width);
  ASSERT_EQ(plain.height, rewarded.height);

  // Around the bursts' source over the map preview (canvas point 0, 185 from the centre).
  const glm::vec2 size(float(plain.width), float(plain.height));
  const glm::vec2 centre = size * glm::vec2(0.5f, 0.5f + 185.0f / 1920.0f);
  const glm::vec2 half = size * glm::vec2(60.0f / 1080.0f, 60.0f / 1920.0f);
  int changed = 0, total = 0;
  for (int y = int(centre.y - half.y); y < int(centre.y + half.y); ++y)
    for (int x = int(centre.x - half.x); x < int(centre.x + half.x); ++x) {
      const glm::ivec3 a = plain.At({float(x), float(y)});
      const glm::ivec3 b = rewarded.At({float(x), float(y)});
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
      ++total;
    }
  EXPECT_GT(changed, total / 8) << "reward icons over the source " << plain.width << "x"
                                << plain.height;
  // Away from the bursts the two pictures agree: the counters' row is as it was.
  const int far = plain.Count({0, 0}, {size.x, size.y * 0.1f}, [](glm::ivec3) { return true; });
  int same = 0;
  for (int y = 0; y < int(size.y * 0.1f); ++y)
    for (int x = 0; x < int(size.x); ++x)
      same += plain.At({float(x), float(y)}) == rewarded.At({float(x), float(y)});
  EXPECT_GT(same, far * 9 / 10);
  SaveDataManager::ResetToDefaults();
}
