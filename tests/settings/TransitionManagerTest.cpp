/*
 * Steps a small UI scene frame by frame and checks how the transition blocks touches, fades and
 * drives the loading bar. The tests set dh::Time::timeScale to 0 to tell the parts that run on
 * game time from those that run on real time. That scale is shared by the whole process, so the
 * scene puts it back to 1 when it is destroyed. Expected values are read between steps, with a
 * tolerance where a fade or fill is still under way.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITestScene.h"
#include "scenes/TransitionBuild.h"
#include "settings/TransitionManager.h"

using uitest::UIScene;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A scene with one button under the transition.
struct TransitionScene : UIScene {
  int clicks = 0;
  TransitionManager* tm = nullptr;

  TransitionScene() {
    dh::SceneObject& canvas = Canvas();
    Button(canvas, {0, 0}, &clicks);
    tm = &BuildTransition(S());
  }
  // Runs even when an assertion leaves the test early, so a paused clock cannot leak into the next
  // test.
  ~TransitionScene() { dh::Time::timeScale = 1.0f; }
  // Adding 0.5 rounds to the nearest frame: 0.3 s is 18 frames, and a quotient a hair below 18
  // would otherwise be cut to 17.
  void Seconds(float s) {
    for (int i = 0; i < int(s / kDt + 0.5f); ++i) Frame();
  }
};

}  // namespace

TEST(TransitionManager, TouchesReachNothingWhileTheBlockIsOn) {
  TransitionScene t;
  EXPECT_EQ(TransitionManager::Instance, t.tm);
  // The scene opens behind the transition: half its duration (0.3 s) of game time.
  t.Tap(uitest::kMiddle);
  EXPECT_EQ(t.clicks, 0);
  EXPECT_TRUE(t.tm->InputBlock->ActiveSelf());
  t.Seconds(0.3f);
  EXPECT_FALSE(t.tm->InputBlock->ActiveSelf());
  t.Tap(uitest::kMiddle);
  EXPECT_EQ(t.clicks, 1);

  t.tm->FadeIn();
  // One tap comes right after the fade starts and one long after it has ended; the count staying
  // at 1 shows that the block is still on.
  t.Tap(uitest::kMiddle);
  t.Seconds(2.0f);
  t.Tap(uitest::kMiddle);
  EXPECT_EQ(t.clicks, 1);
}

TEST(TransitionManager, TheStartBlockWaitsOnGameTime) {
  TransitionScene t;
  dh::Time::timeScale = 0.0f;
  // Frames go on at zero scale, so a block timed on real time would be gone by now.
  t.Seconds(1.0f);
  EXPECT_TRUE(t.tm->InputBlock->ActiveSelf());
  dh::Time::timeScale = 1.0f;
  t.Seconds(0.35f);
  EXPECT_FALSE(t.tm->InputBlock->ActiveSelf());
}

TEST(TransitionManager, FadeInCoversTheScreenOnRealTimeThenShowsTheBarAtZero) {
  TransitionScene t;
  t.Seconds(0.5f);
  // Any value but zero will do: it makes the reset to 0 visible at the end.
  t.tm->LoadingSlider->SetValue(0.7f);
  dh::Time::timeScale = 0.0f;  // leaving from the pause panel
  t.tm->FadeIn();
  EXPECT_TRUE(t.tm->InputBlock->ActiveSelf());
  t.Frame();  // the zero-length step sets the progress to 1
  EXPECT_FLOAT_EQ(t.tm->Transition->Progress(), 1.0f);
  t.Seconds(0.15f);
  // Half way after 0.15 s, so the fade takes about 0.3 s; the next 0.2 s carry it past its end,
  // and the bar must not show before that.
  EXPECT_NEAR(t.tm->Transition->Progress(), 0.5f, 0.06f);
  EXPECT_FALSE(t.tm->LoadingObject->ActiveSelf());
  t.Seconds(0.2f);
  EXPECT_FLOAT_EQ(t.tm->Transition->Progress(), 0.0f);
  EXPECT_TRUE(t.tm->LoadingObject->ActiveSelf());
  EXPECT_FLOAT_EQ(t.tm->LoadingSlider->Value(), 0.0f);
  t.tm->SetSliderTo(0.4f);
  EXPECT_FLOAT_EQ(t.tm->LoadingSlider->Value(), 0.4f);
}

TEST(TransitionManager, FadeOutAndAnimateSliderRunOnGameTime) {
  TransitionScene t;
  t.Seconds(0.5f);
  t.tm->FadeOut();
  // The progress is near 1 after 0.6 s and back at 0 by 1.25 s.
  t.Seconds(0.6f);
  EXPECT_NEAR(t.tm->Transition->Progress(), 1.0f, 0.05f);
  t.Seconds(0.65f);
  EXPECT_FLOAT_EQ(t.tm->Transition->Progress(), 0.0f);

  t.tm->AnimateSlider();
  EXPECT_TRUE(t.tm->LoadingObject->ActiveSelf());
  // Half a second fills half the bar. A second at zero scale must then add nothing, and 0.6 s more
  // brings the total to 1.1 s, enough to reach 1.
  t.Seconds(0.5f);
  EXPECT_NEAR(t.tm->LoadingSlider->Value(), 0.5f, 0.05f);
  dh::Time::timeScale = 0.0f;
  t.Seconds(1.0f);
  EXPECT_NEAR(t.tm->LoadingSlider->Value(), 0.5f, 0.05f);
  dh::Time::timeScale = 1.0f;
  t.Seconds(0.6f);
  EXPECT_FLOAT_EQ(t.tm->LoadingSlider->Value(), 1.0f);
}

TEST(TransitionManager, ASecondManagerStaysInTheSceneUnregistered) {
  TransitionScene t;
  // Built while the first is registered: Instance must keep pointing to the first, and the second
  // must be neither destroyed nor disabled.
  TransitionManager& second = BuildTransition(t.S());
  t.Frame();
  EXPECT_EQ(TransitionManager::Instance, t.tm);
  EXPECT_FALSE(second.Destroyed());
  EXPECT_TRUE(second.IsActiveAndEnabled());
}
