#include <gtest/gtest.h>

#include "autoplay/RunEndTaps.h"
#include "run/RunSceneFixture.h"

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
