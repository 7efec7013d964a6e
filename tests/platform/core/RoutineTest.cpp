/*
 * Checks how routines and timed calls start, wait and end. A fixture loads a scene with one
 * component whose routines count their steps or note the time when a wait is over. The tests then
 * run frames of a chosen length and compare these numbers, so no real time has to pass.
 * Time::timeScale separates the waits in game time from those in real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace dh;

namespace {

struct Waiter : Component {
  std::vector<double> marks;
  int steps = 0;
  // The step is counted before the first co_await, so the count shows whether the body has begun,
  // whatever the wait does.
  Routine Scaled(float s) {
    ++steps;
    co_await Wait{s};
    marks.push_back(Time::time);
  }
  Routine Realtime(float s) {
    co_await WaitRealtime{s};
    marks.push_back(Time::unscaledTime);
  }
  Routine Forever() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  Routine StopsItself() {
    ++steps;
    co_await NextFrame{};
    StopAllRoutines();
    ++steps;  // runs to the next suspension, then the routine is gone
    co_await NextFrame{};
    ++steps;
  }
};

struct Fixture {
  Engine engine;
  Waiter* w = nullptr;
  Fixture() {
    engine.Scenes().Register(0, "r", [this](SceneBuild& b) {
      b.AddSlice([this](Scene& s) { w = &s.CreateObject("w").Add<Waiter>(); });
    });
    engine.Scenes().LoadScene(0);
    // One frame passes first, so that the tests begin with a component that has already started.
    engine.Frame(1.0f / 60.0f);
  }
};

}  // namespace

TEST(Routines, FirstStepRunsAtOnce) {
  Fixture f;
  f.w->StartRoutine(f.w->Scaled(1.0f));
  EXPECT_EQ(f.w->steps, 1);
}

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeOnesRun) {
  Fixture f;
  f.w->StartRoutine(f.w->Scaled(0.5f));
  f.w->StartRoutine(f.w->Realtime(0.5f));
  Time::timeScale = 0.0f;
  f.engine.RunFrames(60, 1.0f / 60.0f);
  // Sixty frames are one real second, enough for the 0.5 s real-time wait, while game time stood
  // still.
  ASSERT_EQ(f.w->marks.size(), 1u);  // only the real-time one
  Time::timeScale = 1.0f;
  f.engine.RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(f.w->marks.size(), 2u);
}

TEST(Routines, WaitEndsAfterItsGameTime) {
  Fixture f;
  double start = Time::time;
  f.w->StartRoutine(f.w->Scaled(0.5f));
  f.engine.RunFrames(120, 1.0f / 60.0f);
  ASSERT_EQ(f.w->marks.size(), 1u);
  // A wait can end only on a frame, so it may be late by up to one frame of 1/60 s.
  EXPECT_NEAR(f.w->marks[0] - start, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST(Routines, SwitchingTheOwnerOffEndsThem) {
  Fixture f;
  f.w->StartRoutine(f.w->Forever());
  f.engine.RunFrames(3, 1.0f / 60.0f);
  int before = f.w->steps;
  f.w->GetObject().SetActive(false);
  // Switched on again with no frame in between: the routine ended at the switching off, and
  // switching on doesn't bring it back.
  f.w->GetObject().SetActive(true);
  f.engine.RunFrames(5, 1.0f / 60.0f);
  EXPECT_EQ(f.w->steps, before);
  EXPECT_EQ(f.engine.ActiveScene()->Routines().RunningCount(), 0u);
}

TEST(Routines, DisablingOnlyTheComponentKeepsThem) {
  Fixture f;
  f.w->StartRoutine(f.w->Forever());
  f.w->SetEnabled(false);
  int before = f.w->steps;
  f.engine.RunFrames(3, 1.0f / 60.0f);
  // One step for each frame, although the component itself is disabled.
  EXPECT_EQ(f.w->steps, before + 3);
}

TEST(Routines, StopOneByHandleAndStopFromInside) {
  Fixture f;
  RoutineHandle a = f.w->StartRoutine(f.w->Forever());
  f.w->StopRoutine(a);
  f.w->StopRoutine(a);  // stale handle: harmless
  EXPECT_EQ(f.engine.ActiveScene()->Routines().RunningCount(), 0u);
  f.w->steps = 0;
  f.w->StartRoutine(f.w->StopsItself());
  f.engine.RunFrames(4, 1.0f / 60.0f);
  EXPECT_EQ(f.w->steps, 2);
  EXPECT_EQ(f.engine.ActiveScene()->Routines().RunningCount(), 0u);
}

TEST(Routines, NoRoutineStartsOnASwitchedOffObject) {
  Fixture f;
  f.w->GetObject().SetActive(false);
  // Calling Forever() only makes the routine; its first step would run in StartRoutine. That is
  // refused here and gives an empty handle, so no step is counted.
  EXPECT_FALSE(f.w->StartRoutine(f.w->Forever()));
  EXPECT_EQ(f.w->steps, 0);
}

TEST(TimedCalls, RepeatUntilCancelledByName) {
  Fixture f;
  int calls = 0;
  f.w->InvokeRepeating("Check", 0.1f, 0.1f, [&] { ++calls; });
  f.engine.RunSeconds(0.55f, 1.0f / 60.0f);
  // Calls fall at about 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 s, halfway to the sixth,
  // keeps the rounding of frame times from changing the count.
  EXPECT_EQ(calls, 5);
  f.w->CancelInvoke("Check");
  EXPECT_FALSE(f.w->IsInvoking("Check"));
  f.engine.RunSeconds(1.0f, 1.0f / 60.0f);
  EXPECT_EQ(calls, 5);
}
