// The menu's pictures that cameras draw from the game's own looks, as drawn: the next map's
// picture is drawn once from its road and kept, the garage's showroom turns its car and
// weapon every frame it shows and not at all when it does not. DEADHAUL_SHOT_DIR keeps the
// pictures to look at.
#include <gtest/gtest.h>

#include "DrawnMenu.h"
#include "platform/core/SceneObject.h"

namespace {

// The players whose next map is the first (Farmland, under a blue sky) and who see every tab.
void PastTheFirstRun() {
  SaveDataManager::TutorialCompleted = true;
  SaveDataManager::PlayerLevel = 4;
}

bool Orange(glm::ivec3 c) { return c.r > 150 && c.g > 50 && c.g < 130 && c.b < 70; }
bool Blue(glm::ivec3 c) { return c.b > 110 && c.b > c.r + 50 && c.b > c.g + 20; }

}  // namespace

TEST(MenuPicturesDrawing, TheMapsPictureIsDrawnOnceFromItsRoadAndKept) {
  DrawnMenu m(PastTheFirstRun);
  if (!m.Ready()) GTEST_SKIP() << "no GL 3.3 display";
  EXPECT_EQ(m.openingPictureViews, 1) << "the home tab shows one camera's picture: the map's";
  EXPECT_EQ(m.Frames(30), 0) << "kept, not drawn again";

  const dh::SceneObject* map = m.Find("MapImage");
  const Picture p = m.Shot("menu_map_picture");
  // The sky over the far end, the grey road in the middle of the near half, the fields
  // beside it: a picture of the road, not a flat square.
  EXPECT_TRUE(SkyLike(p.At(DrawnMenu::At(map, {0.5f, 0.95f}))));
  EXPECT_GT(p.Count(DrawnMenu::At(map, {0.3f, 0.2f}), DrawnMenu::At(map, {0.7f, 0.5f}), Greyish),
            200);
  EXPECT_GT(
      p.DistinctColours(DrawnMenu::At(map, {0.05f, 0.05f}), DrawnMenu::At(map, {0.95f, 0.95f})),
      200);

  // Away and back: the kept picture shows at once, with no camera drawing it again.
  m.OpenTab("GARAGE");
  m.Frames(10);
  m.OpenTab("HOME");
  EXPECT_EQ(m.Frames(10), 0);
  EXPECT_TRUE(SkyLike(m.Shot("menu_map_again").At(DrawnMenu::At(map, {0.5f, 0.95f}))));
}

// The car at the map's start is the one the next run takes: another selected in the garage,
// the map's picture is drawn once more, with it.
TEST(MenuPicturesDrawing, TheMapsPictureShowsTheSelectedCar) {
  DrawnMenu m([] {
    PastTheFirstRun();
    SaveDataManager::OwnedCarsIDs = {0, 1};
  });
  if (!m.Ready()) GTEST_SKIP() << "no GL 3.3 display";
  const dh::SceneObject* map = m.Find("MapImage");
  const glm::vec2 lo = DrawnMenu::At(map, {0.1f, 0.05f}), hi = DrawnMenu::At(map, {0.7f, 0.5f});
  EXPECT_GT(m.Shot("menu_map_scout").Count(lo, hi, Orange), 300) << "the Scout, orange";

  m.Tap(m.Find("GARAGE"));
  dh::SceneObject* cars = m.Find("CAR");
  m.Tap(m.Find("ArrowRight", cars));
  m.Tap(m.Find("TapToSelectObjetc", cars));
  m.Frames(2);
  m.OpenTab("HOME");
  EXPECT_EQ(m.Frames(10), 1) << "drawn once more, for the new car";
  EXPECT_LT(m.Shot("menu_map_hauler").Count(lo, hi, Orange), 100) << "the Scout is gone";
}

TEST(MenuPicturesDrawing, TheShowroomTurnsTheEntryOnShowOnlyWhileTheGarageShows) {
  DrawnMenu m(PastTheFirstRun);
  if (!m.Ready()) GTEST_SKIP() << "no GL 3.3 display";
  m.OpenTab("GARAGE");
  EXPECT_EQ(m.Frames(10), 20) << "the car's and the weapon's pictures, every frame";

  dh::SceneObject* cars = m.Find("CAR");
  const dh::SceneObject* entry = m.Find("Entry", cars);
  const glm::vec2 lo = DrawnMenu::At(entry, {0.2f, 0.1f}), hi = DrawnMenu::At(entry, {0.8f, 0.9f});
  const Picture a = m.Shot("menu_showroom_a");
  // The Scout in its own orange, on its orange platform.
  EXPECT_GT(a.Count(lo, hi, Orange), 300);
  m.Frames(40);
  const Picture b = m.Shot("menu_showroom_b");
  int changed = 0;
  for (int y = int(lo.y); y < int(hi.y); ++y)
    for (int x = int(lo.x); x < int(hi.x); ++x)
      changed += a.At({float(x), float(y)}) != b.At({float(x), float(y)}) ? 1 : 0;
  EXPECT_GT(changed, 200) << "the car has turned";

  // The next page's car, the Hauler, stands on its blue platform.
  m.Tap(m.Find("ArrowRight", cars));
  m.Frames(2);
  const Picture c = m.Shot("menu_showroom_next");
  EXPECT_GT(c.Count(lo, hi, Blue), 300);
  EXPECT_LT(c.Count(lo, hi, Orange), 50);

  m.OpenTab("HOME");
  EXPECT_EQ(m.Frames(10), 0) << "out of sight, the showroom is not drawn";
}
