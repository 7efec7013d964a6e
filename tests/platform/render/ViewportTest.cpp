#include <gtest/gtest.h>

#include "platform/render/Viewport.h"

using dh::Viewport;

TEST(Viewport, LetterboxKeepsThePortraitShapeCentred) {
  struct Case {
    int drawW, drawH;
    int x, y, w, h;
  };
  for (const Case& c :
       {Case{540, 960, 0, 0, 540, 960}, Case{1080, 1920, 0, 0, 1080, 1920},
        Case{900, 960, 180, 0, 540, 960},     // wide: bars left and right
        Case{540, 1200, 0, 120, 540, 960},    // tall: bars above and below
        Case{1920, 1080, 656, 0, 607, 1080},  // an odd spare pixel goes to the right bar
        Case{0, 0, 0, 0, 1, 1}}) {
    const Viewport v = Viewport::Letterbox(c.drawW, c.drawH);
    EXPECT_EQ(v.x, c.x) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(v.y, c.y) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(v.width, c.w) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(v.height, c.h) << c.drawW << "x" << c.drawH;
  }
}

TEST(Viewport, DrawablePixelsMapIntoTheGamesScreenAtItsResolution) {
  const Viewport v = Viewport::Letterbox(900, 960);  // game at x 180..720
  EXPECT_FALSE(v.Contains({100.0f, 500.0f}));
  EXPECT_TRUE(v.Contains({180.0f, 0.0f}));
  EXPECT_FALSE(v.Contains({720.0f, 500.0f}));

  // Rendering at half resolution: the same spot is half the pixels from the corner.
  const glm::vec2 full = v.DrawableToScreen({450.0f, 480.0f}, 540, 960);
  const glm::vec2 half = v.DrawableToScreen({450.0f, 480.0f}, 270, 480);
  EXPECT_EQ(full, glm::vec2(270.0f, 480.0f));
  EXPECT_EQ(half, glm::vec2(135.0f, 240.0f));
  EXPECT_EQ(v.ScreenToDrawable(half, 270, 480), glm::vec2(450.0f, 480.0f));
}
