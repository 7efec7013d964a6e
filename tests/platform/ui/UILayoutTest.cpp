/*
 * Checks where rectangles end up, and in what order and colour they are drawn. Tests set anchors,
 * pivots and size deltas, then read the result back in canvas units (CanvasRect) or in pixels
 * (ScreenRect, ScreenPosition), which differ by the canvas scale; y grows upwards in both.
 * UIDrawList is built from the finished scene and has to agree with the rects on hits and with the
 * groups on alpha.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIGroup.h"

using namespace dh;
using uitest::UIScene;

namespace {

void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 size, const char* what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
  EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

}  // namespace

TEST(UILayout, CanvasScaleFollowsTheScreenAndTheMode) {
  struct Case {
    int w, h;
    CanvasScaleMode mode;
    float match;
    float scale;
  };
  // A default CanvasDef gives 1080 x 1920 a scale of 1. At 1080 x 2400 the width ratio is 1 and
  // the height ratio 2400 / 1920 = 1.25: match 0 takes the first, 1 the second, and 0.5 their
  // geometric mean, sqrt(1.25) = 1.118. Expand takes the smaller ratio and Shrink the larger, so
  // 1920 x 1080 under Expand gives 1080 / 1920 = 0.5625, not 1.78.
  const Case cases[] = {
      {1080, 1920, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},
      {540, 960, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 0.5f},
      {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 0.0f, 1.0f},
      {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 1.0f, 1.25f},
      {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.118034f},
      {1080, 2400, CanvasScaleMode::Expand, 0.5f, 1.0f},
      {1080, 2400, CanvasScaleMode::Shrink, 0.5f, 1.25f},
      {1920, 1080, CanvasScaleMode::Expand, 0.5f, 0.5625f},
      {675, 1500, CanvasScaleMode::ConstantPixelSize, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    CanvasDef def{.scaleMode = c.mode, .matchWidthOrHeight = c.match};
    EXPECT_NEAR(Canvas::ScaleFactorFor(def, {float(c.w), float(c.h)}), c.scale, 1e-5f)
        << c.w << "x" << c.h << " mode " << int(c.mode) << " match " << c.match;
  }
}

TEST(UILayout, AnchorsAndPivotsPlaceRectsAtTwoScreenSizes) {
  struct Case {
    int w, h;
    float canvasHeight;  // canvas units at a width-matched scale
  };
  for (Case c : {Case{1080, 1920, 1920}, Case{540, 1200, 2400}}) {
    UIScene ui;
    Screen::SetResolution(c.w, c.h);
    // Pixels per canvas unit: 1 at 1080 wide, 0.5 at 540, where 1200 pixels make 2400 units of
    // height.
    const float px = float(c.w) / 1080.0f;
    const float H = c.canvasHeight;
    auto& canvas = ui.Canvas({.matchWidthOrHeight = 0.0f});
    // Top-right corner, 20 in from the right and 30 down.
    auto& corner = ui.Rect(canvas, {.anchoredPosition = {-20, -30},
                                    .sizeDelta = {200, 100},
                                    .pivot = {1, 1},
                                    .anchorMin = {1, 1},
                                    .anchorMax = {1, 1}});
    // The lower half of the screen, 20 in from each side and 10 from top and bottom.
    auto& band =
        ui.Rect(canvas, {.sizeDelta = {-40, -20}, .anchorMin = {0, 0}, .anchorMax = {1, 0.5f}});
    // A child at the bottom-left of the corner rect.
    auto& inner = ui.Rect(corner, {.anchoredPosition = {10, 10},
                                   .sizeDelta = {50, 50},
                                   .pivot = {0, 0},
                                   .anchorMin = {0, 0},
                                   .anchorMax = {0, 0}});
    auto rt = [](SceneObject& o) { return o.Get<RectTransform>(); };

    // The pivot sits at (1080 - 20, H - 30) = (1060, H - 30); taking off the size of 200 x 100
    // gives the min corner (860, H - 130).
    ExpectRect(rt(corner)->CanvasRect(), {860, H - 130}, {200, 100}, "corner, canvas units");
    ExpectRect(rt(corner)->ScreenRect(), glm::vec2(860, H - 130) * px, glm::vec2(200, 100) * px,
               "corner, pixels");
    // The anchors span 1080 x H / 2; the size delta of (-40, -20) shrinks that evenly about the
    // centre, which leaves 20 at the sides and 10 above and below.
    ExpectRect(rt(band)->CanvasRect(), {20, 10}, {1040, H / 2 - 20}, "band");
    ExpectRect(rt(inner)->CanvasRect(), {870, H - 120}, {50, 50}, "inner");
    // ScreenPosition() is the pivot's place, here the top-right corner, not the min corner.
    EXPECT_NEAR(rt(corner)->ScreenPosition().x, 1060 * px, 1e-3f);
    EXPECT_NEAR(rt(corner)->ScreenPosition().y, (H - 30) * px, 1e-3f);

    // Scaling the corner rect about its pivot scales its children with it.
    corner.GetTransform().SetLocalScale({2, 2, 1});
    // The pivot stays at (1060, H - 30), so min is (1060 - 400, H - 30 - 200). The child's offset
    // of 10 doubles too: 660 + 20 = 680.
    ExpectRect(rt(corner)->CanvasRect(), {660, H - 230}, {400, 200}, "corner scaled");
    ExpectRect(rt(inner)->CanvasRect(), {680, H - 210}, {100, 100}, "inner under scaled parent");
  }
}

TEST(UILayout, ScreenPositionLandsWhereAskedUnderTurnedAndScaledParents) {
  UIScene ui;
  Screen::SetResolution(540, 960);
  auto& canvas = ui.Canvas();
  auto& parent = ui.Rect(canvas, {.anchoredPosition = {100, -200}, .sizeDelta = {300, 300}});
  // Uneven scale plus a turn: undoing only one of them, or both in the wrong order, would miss the
  // target.
  parent.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
  auto& child = ui.Rect(parent, {.sizeDelta = {40, 40}, .anchorMin = {0, 1}, .anchorMax = {0, 1}});
  RectTransform& rt = *child.Get<RectTransform>();
  for (glm::vec2 target : {glm::vec2(10, 20), glm::vec2(270, 480), glm::vec2(500, 900)}) {
    rt.SetScreenPosition(target);
    EXPECT_NEAR(rt.ScreenPosition().x, target.x, 1e-2f);
    EXPECT_NEAR(rt.ScreenPosition().y, target.y, 1e-2f);
  }
}

TEST(UILayout, ATurnedRectTakesTouchesOnlyInsideItsTurnedShape) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  auto& o = ui.Rect(canvas, {.sizeDelta = {200, 200}});
  RectTransform& rt = *o.Get<RectTransform>();
  const glm::vec2 mid = uitest::kMiddle;
  // The half side is 100, so (95, 95) is just inside a corner, 134 from the centre. After a turn
  // of 45 degrees the edge in that direction is only 100 away, while the corners, 141 out, point
  // straight up and sideways, so (0, 135) is inside.
  EXPECT_TRUE(rt.ContainsScreenPoint(mid + glm::vec2(95, 95)));
  o.GetTransform().SetLocalEulerAngles({0, 0, 45});
  // The old corner is now outside; a point along the diagonal's new direction is inside.
  EXPECT_FALSE(rt.ContainsScreenPoint(mid + glm::vec2(95, 95)));
  EXPECT_TRUE(rt.ContainsScreenPoint(mid + glm::vec2(0, 135)));
  // The draw list hit-tests the same shape.
  o.Add<Image>();
  UIDrawList list;
  list.Build(ui.S());
  EXPECT_EQ(list.Raycast(mid + glm::vec2(95, 95)), nullptr);
  ASSERT_NE(list.Raycast(mid + glm::vec2(0, 135)), nullptr);
}

TEST(UILayout, DrawListOrderAndGroupAlpha) {
  UIScene ui;
  auto& back = ui.Canvas({.sortOrder = 1}, "back");
  auto& front = ui.Canvas({.sortOrder = 2}, "front");
  auto& panel = ui.Rect(back, {}, "panel");
  panel.Add<Image>();
  panel.Add<UIGroup>(UIGroupDef{.alpha = 0.5f});
  auto& icon = ui.Rect(panel, {}, "icon");
  icon.Add<Image>(ImageDef{.color = {1, 1, 1, 0.8f}});
  icon.Add<UIGroup>(UIGroupDef{.alpha = 0.5f});
  ui.Rect(front, {}, "top").Add<Image>();
  ui.Rect(back, {}, "hidden").Add<Image>();
  ui.S().Find("hidden")->SetActive(false);

  UIDrawList list;
  list.Build(ui.S());
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.Items()[0].object->Name(), "panel");
  EXPECT_EQ(list.Items()[1].object->Name(), "icon");
  EXPECT_EQ(list.Items()[2].object->Name(), "top");
  EXPECT_NEAR(list.Items()[0].color.a, 0.5f, 1e-6f);
  // Group alphas multiply down the tree: the panel's 0.5 times the icon's own 0.5 is 0.25, and the
  // image's 0.8 makes it 0.2.
  EXPECT_NEAR(list.Items()[1].color.a, 0.8f * 0.25f, 1e-6f);
}

TEST(UILayout, SliderStretchesItsFillToTheValue) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  auto& bar = ui.Rect(canvas, {.sizeDelta = {400, 20}});
  auto& fill = ui.Rect(bar, {.sizeDelta = {0, 0}});
  RectTransform& fillRt = *fill.Get<RectTransform>();
  auto& slider =
      bar.Add<Slider>(SliderDef{.minValue = 0, .maxValue = 200, .value = 50, .fillRect = &fillRt});
  // The starting value is applied on construction: 50 / 200 of 400 is 100, with no SetValue()
  // call.
  EXPECT_NEAR(fillRt.CanvasRect().size.x, 100.0f, 1e-3f);
  struct Case {
    float set, value, width;
  };
  // 150 / 200 of 400 is 300; -5 and 900 are clamped to the ends of the range, 0 and 200, in both
  // value and width.
  for (Case c : {Case{150, 150, 300}, Case{-5, 0, 0}, Case{900, 200, 400}}) {
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.set;
    EXPECT_NEAR(fillRt.CanvasRect().size.x, c.width, 1e-3f) << c.set;
  }
  slider.SetDirection(SliderDirection::RightToLeft);
  slider.SetValue(50);
  UIRect r = fillRt.CanvasRect();
  // The fill now keeps to the bar's right edge, and a quarter of the range is still 100 wide.
  EXPECT_NEAR(r.Max().x, bar.Get<RectTransform>()->CanvasRect().Max().x, 1e-3f);
  EXPECT_NEAR(r.size.x, 100.0f, 1e-3f);
}
