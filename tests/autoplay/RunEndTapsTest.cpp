#include <gtest/gtest.h>

#include "autoplay/RunEndTaps.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "run/RunSceneFixture.h"
#include "run/TimeScaleManager.h"

// One pair of hands serves every run of a process (the menu bot plays several). A new run's
// controller may be allocated where the last one was, so only "this run has not ended yet"
// can tell the runs apart.
TEST(RunEndTaps, PressesTheResultButtonOfEveryRun) {
  RunEndTaps taps({.giveUpAt = std::nullopt, .pressResultButton = true});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunSceneFixture f;
    f.Frames(2);
    taps.Step(*f.engine);
    EXPECT_FALSE(taps.PressedResult());
    f.Gc().ShowYouLose();
    for (int i = 0; i < 600 && !taps.PressedResult(); ++i) {
      taps.Step(*f.engine);
      f.Frames(1);
    }
    EXPECT_TRUE(taps.PressedResult());
    taps.Step(*f.engine);  // the release
    f.Frames(1);
  }
}

// --pause-at: the pause button, pressed once game time comes to the moment, leaves the game on
// the pause panel; the run goes on once someone continues, and the bot does not pause again.
TEST(RunEndTaps, PauseAtPausesOnceThroughThePauseButton) {
  RunEndTaps taps({.pauseAt = 3.0});
  RunSceneFixture f;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      taps.Step(*f.engine);
      f.Frames(1);
    }
  };
  frames(170);
  EXPECT_EQ(dh::Time::timeScale, 1.0f) << "not before its time";
  frames(60 * 10);
  const TimeScaleManager* t = TimeScaleManager::Current;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(dh::Time::timeScale, 0.0f);
  EXPECT_TRUE(t->isPaused);
  EXPECT_TRUE(t->PauseObject && t->PauseObject->ActiveInHierarchy());
  EXPECT_NEAR(dh::Time::time, 3.0, 0.05);
  EXPECT_FALSE(taps.GaveUp());
  EXPECT_FALSE(f.Gc().HasRunEnded());

  TimeScaleManager::Current->Continue();  // the player's Continue
  frames(120);
  EXPECT_EQ(dh::Time::timeScale, 1.0f);
  EXPECT_GT(dh::Time::time, 4.9);
}
