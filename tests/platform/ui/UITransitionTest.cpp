/*
 * Steps a screen transition frame by frame and watches its progress, which climbs to 1 by itself
 * during the reveal unless SetProgress or the definition takes it over.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/UIRegistry.h"

using namespace dh;
using uitest::UIScene;

TEST(UITransition, ASceneOpensBehindItInHalfTheDuration) {
  UIScene ui;
  auto& t = ui.S().CreateObject("transition").Add<ScreenTransition>();
  EXPECT_FLOAT_EQ(t.Duration(), 0.6f);
  EXPECT_EQ(ui.S().System<UIRegistry>().Transitions().size(), 1u);
  ui.Frame();
  EXPECT_GT(t.Progress(), 0.0f);
  EXPECT_LT(t.Progress(), 0.1f);
  // The reveal takes half of 0.6 s, which is 0.3 s. One frame plus 0.25 s gives about 0.27 / 0.3 =
  // 0.89, still covering; the next 0.05 s passes the end.
  ui.engine.RunSeconds(0.25f, 1.0f / 60.0f);
  EXPECT_LT(t.Progress(), 1.0f);
  EXPECT_TRUE(t.Covers());
  ui.engine.RunSeconds(0.05f, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(t.Progress(), 1.0f);
  EXPECT_FALSE(t.Covers());
}

TEST(UITransition, SettingTheProgressTakesOverFromTheReveal) {
  UIScene ui;
  auto& t = ui.S()
                .CreateObject("transition")
                .Add<ScreenTransition>(ScreenTransitionDef{.durationSec = 1.0f});
  ui.Frame();
  t.SetProgress(0.25f);
  // 30 frames are 0.5 s, the whole reveal at a 1 s duration, so one still running would have
  // reached 1.
  for (int i = 0; i < 30; ++i) ui.Frame();
  EXPECT_FLOAT_EQ(t.Progress(), 0.25f);
  t.SetProgress(3.0f);
  EXPECT_FLOAT_EQ(t.Progress(), 1.0f);

  auto& still = ui.S().CreateObject("still").Add<ScreenTransition>(
      ScreenTransitionDef{.revealOnStart = false, .progress = 1.0f});
  ui.Frame();
  EXPECT_FLOAT_EQ(still.Progress(), 1.0f);
}
