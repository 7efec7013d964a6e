#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

using namespace dh;
using tweentest::TweenFixture;

namespace {

using TweenCore = TweenFixture;

// Getter and setter over a plain variable.
template <class T>
Tween TweenVar(T& var, const T& end, float durationSec) {
  return Tweens::To<T>([&var] { return var; }, [&var](const T& v) { var = v; }, end, durationSec);
}

TEST_F(TweenCore, EveryValueTypeLandsExactlyOnItsEndValue) {
  float f = 0.3f;
  int i = -7;
  glm::vec2 v2{1, 2};
  glm::vec3 v3{0.1f, 0.2f, 0.3f};
  glm::vec4 colour{1, 0, 0, 1};
  glm::quat q = Euler(0, 10, 0);
  const glm::quat qEnd = Euler(20, 90, 55);
  // Back and elastic eases overshoot; the last update must still hit the end bit for bit.
  for (Ease ease : {Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InOutElastic}) {
    SCOPED_TRACE(int(ease));
    f = 0.3f, i = -7, v2 = {1, 2}, v3 = {0.1f, 0.2f, 0.3f}, colour = {1, 0, 0, 1},
    q = Euler(0, 10, 0);
    TweenVar(f, 2.7f, 0.7f).SetEase(ease);
    TweenVar(i, 1000, 0.7f).SetEase(ease);
    TweenVar(v2, glm::vec2(-3.3f, 9.1f), 0.7f).SetEase(ease);
    TweenVar(v3, glm::vec3(5.5f, -1.1f, 0.7f), 0.7f).SetEase(ease);
    TweenVar(colour, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f), 0.7f).SetEase(ease);
    TweenVar(q, qEnd, 0.7f).SetEase(ease);
    Step(43, 1 / 60.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    EXPECT_EQ(f, 2.7f);
    EXPECT_EQ(i, 1000);
    EXPECT_EQ(v2, glm::vec2(-3.3f, 9.1f));
    EXPECT_EQ(v3, glm::vec3(5.5f, -1.1f, 0.7f));
    EXPECT_EQ(colour, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(q, qEnd);
  }
}

TEST_F(TweenCore, ValueMovesOnlyOnUpdatesAndReadsItsStartWhenItBegins) {
  float v = 0.0f;
  Tween t = TweenVar(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  EXPECT_EQ(v, 0.0f);  // starting a tween writes nothing
  Step(1, 0.25f);
  EXPECT_EQ(v, 0.0f);  // still in its delay
  v = 2.0f;            // someone moves the value before the delay ends
  Step(1, 0.5f);       // 0.25 s past the delay
  EXPECT_FLOAT_EQ(v, 2.0f + 8.0f * 0.25f);
  Step(1, 0.75f);
  EXPECT_EQ(v, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCore, ZeroDurationTweenCompletesOnTheNextUpdate) {
  float v = 0.0f;
  int completions = 0;
  TweenVar(v, 1.0f, 0.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(v, 0.0f);
  Step(1, 1 / 60.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenCore, OnCompleteFiresOnceAndOnUpdateEveryMovingFrame) {
  float v = 0.0f;
  int updates = 0, completions = 0;
  float seenAtComplete = -1;
  TweenVar(v, 1.0f, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] {
    ++completions;
    seenAtComplete = v;
  });
  Step(10, 0.125f);  // 4 frames to finish, 6 more afterwards
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(seenAtComplete, 1.0f);
}

TEST_F(TweenCore, LoopsRestartYoyoAndEndless) {
  struct Case {
    int loops;
    LoopType type;
    float runSec;
    float expectValue;
    int expectCompletions;
  };
  // Linear 0 -> 1 over 1 s, stepped in exact quarters.
  for (auto c :
       {Case{3, LoopType::Restart, 2.5f, 0.5f, 0}, Case{3, LoopType::Restart, 3.25f, 1.0f, 1},
        Case{2, LoopType::Yoyo, 1.25f, 0.75f, 0},
        Case{2, LoopType::Yoyo, 2.5f, 0.0f, 1},  // even yoyo count ends at the start
        Case{3, LoopType::Yoyo, 3.0f, 1.0f, 1}, Case{-1, LoopType::Yoyo, 100.25f, 0.25f, 0},
        Case{-1, LoopType::Restart, 100.75f, 0.75f, 0},
        Case{0, LoopType::Restart, 1.0f, 1.0f, 1}}) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops, run " << c.runSec);
    Manager().KillAll();
    float v = 0.0f;
    int completions = 0;
    TweenVar(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completions;
    });
    Step(int(c.runSec / 0.25f + 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(v, c.expectValue);
    EXPECT_EQ(completions, c.expectCompletions);
  }
}

TEST_F(TweenCore, ALargeFrameSkipsWholeLoopsButStopsAtTheLast) {
  float v = 0.0f;
  int completions = 0;
  Tween t =
      TweenVar(v, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnComplete([&] { ++completions; });
  Step(1, 0.25f);
  EXPECT_EQ(t.CompletedLoops(), 2);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  Step(1, 10.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenCore, ScaledTweensFreezeAtTimeScaleZeroWhileRealtimeOnesRun) {
  float scaled = 0.0f, realtime = 0.0f;
  int scaledUpdates = 0;
  TweenVar(scaled, 1.0f, 0.5f).OnUpdate([&] { ++scaledUpdates; });
  TweenVar(realtime, 1.0f, 0.5f).SetRealtime();
  Manager().Advance(1 / 60.0f, 1 / 60.0f);  // one normal frame
  float frozenAt = scaled;
  for (int i = 0; i < 60; ++i) Manager().Advance(0.0f, 1 / 60.0f);  // paused second
  EXPECT_EQ(scaled, frozenAt);
  EXPECT_EQ(scaledUpdates, 1);
  EXPECT_EQ(realtime, 1.0f);
  for (int i = 0; i < 40; ++i) Manager().Advance(1 / 60.0f, 1 / 60.0f);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenCore, KillByTargetStopsItsTweensAndNoneOfTheirCallbacksFire) {
  int target = 0, other = 0;
  float a = 0, b = 0, c = 0;
  int fired = 0, otherCompletions = 0;
  TweenVar(a, 1.0f, 0.5f).SetTarget(&target).OnUpdate([&] { ++fired; }).OnComplete([&] {
    ++fired;
  });
  TweenVar(b, 1.0f, 0.5f).SetTarget(&target).SetDelay(0.3f).OnComplete([&] { ++fired; });
  TweenVar(c, 1.0f, 0.5f).SetTarget(&other).OnComplete([&] { ++otherCompletions; });
  Step(1, 0.125f);
  fired = 0;
  float aWhenKilled = a;
  EXPECT_TRUE(Manager().IsTweening(&target));
  EXPECT_EQ(Manager().Kill(&target), 2);
  EXPECT_FALSE(Manager().IsTweening(&target));
  EXPECT_TRUE(Manager().IsTweening(&other));
  Step(8, 0.125f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(a, aWhenKilled);  // stays where it stood
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(otherCompletions, 1);
  EXPECT_EQ(Manager().Kill(nullptr), 0);
}

TEST_F(TweenCore, CompleteByTargetJumpsToTheEndAndFiresOnce) {
  int target = 0;
  float a = 0, delayed = 5;
  int aUpdates = 0, aCompletions = 0, delayedCompletions = 0;
  float seenInUpdate = -1;
  TweenVar(a, 3.0f, 1.0f)
      .SetTarget(&target)
      .OnUpdate([&] {
        ++aUpdates;
        seenInUpdate = a;
      })
      .OnComplete([&] { ++aCompletions; });
  TweenVar(delayed, 7.0f, 1.0f).SetTarget(&target).SetDelay(2.0f).OnComplete([&] {
    ++delayedCompletions;
  });
  Step(1, 0.25f);
  EXPECT_EQ(Manager().Complete(&target), 2);
  EXPECT_EQ(a, 3.0f);
  EXPECT_EQ(seenInUpdate, 3.0f);
  EXPECT_EQ(delayed, 7.0f);
  EXPECT_EQ(aCompletions, 1);
  EXPECT_EQ(delayedCompletions, 1);
  int updatesAfter = aUpdates;
  Step(20, 0.25f);
  EXPECT_EQ(aCompletions, 1);
  EXPECT_EQ(delayedCompletions, 1);
  EXPECT_EQ(aUpdates, updatesAfter);
}

TEST_F(TweenCore, KillAllWithOrWithoutCompleting) {
  float a = 0, b = 0;
  int completions = 0;
  TweenVar(a, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  TweenVar(b, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completions; });
  Step(1, 0.25f);
  Manager().KillAll(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(completions, 2);
  TweenVar(a, 5.0f, 1.0f).OnComplete([&] { ++completions; });
  Manager().KillAll();
  Step(8, 0.25f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenCore, CallbackThatKillsOrCompletesItsOwnTween) {
  enum class Act { Kill, Complete };
  struct Case {
    Act act;
    int atUpdate;  // 4 is the last update of a 1 s tween stepped in quarters
    int expectUpdates;
    int expectCompletions;
    float expectValue;
  };
  for (auto c : {Case{Act::Kill, 1, 1, 0, 0.25f}, Case{Act::Kill, 4, 4, 0, 1.0f},
                 Case{Act::Complete, 1, 2, 1, 1.0f}, Case{Act::Complete, 4, 5, 1, 1.0f}}) {
    SCOPED_TRACE(testing::Message()
                 << (c.act == Act::Kill ? "kill" : "complete") << " at update " << c.atUpdate);
    float v = 0.0f;
    int updates = 0, completions = 0;
    Tween self;
    self = TweenVar(v, 1.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                 if (++updates != c.atUpdate) return;
                 c.act == Act::Kill ? self.Kill() : self.Complete();
               })
               .OnComplete([&] {
                 ++completions;
                 self.Kill();  // already finished: harmless
               });
    Step(10, 0.25f);
    EXPECT_EQ(updates, c.expectUpdates);  // completing fires one more update, on the end value
    EXPECT_EQ(completions, c.expectCompletions);
    EXPECT_EQ(v, c.expectValue);
    EXPECT_FALSE(self.IsActive());
  }
}

TEST_F(TweenCore, CompletionChainsANewTweenOnTheSameTarget) {
  // A sweep between two ends, each leg started by the previous leg's completion; killing the
  // target stops the chain where it stands.
  int target = 0;
  float x = 0.0f;
  int legs = 0;
  struct Sweep {
    int* target;
    float* x;
    int* legs;
    void Leg(float to) {
      ++*legs;
      float next = -to;
      TweenVar(*x, to, 0.5f).SetEase(Ease::Linear).SetTarget(target).OnComplete([this, next] {
        EXPECT_FALSE(TweenManager::Get().IsTweening(target));  // the finished leg is gone
        Leg(next);
      });
    }
  } sweep{&target, &x, &legs};
  sweep.Leg(1.0f);
  Step(8, 0.25f);  // four legs complete, the fifth has just started
  EXPECT_EQ(legs, 5);
  EXPECT_EQ(Manager().ActiveCount(), 1u);
  Step(1, 0.25f);
  float stoppedAt = x;
  Manager().Kill(&target);
  Step(8, 0.25f);
  EXPECT_EQ(x, stoppedAt);
  EXPECT_EQ(legs, 5);
}

TEST_F(TweenCore, CallbackKillsALaterTweenBeforeItStepsThisFrame) {
  float a = 0, b = 0;
  Tween later;
  TweenVar(a, 1.0f, 1.0f).OnUpdate([&] { later.Kill(); });
  later = TweenVar(b, 1.0f, 1.0f);
  Step(1, 0.25f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenCore, KillingFromACompletionLeavesTheRestOfTheFrameIntact) {
  // Recycling finished slots in the middle of an update would shift the tweens still to run.
  int elsewhere = 0;
  float a = 0, b = 0, c = 0;
  TweenVar(a, 1.0f, 0.25f).OnComplete([&] { Manager().Kill(&elsewhere); });
  TweenVar(b, 1.0f, 1.0f).SetEase(Ease::Linear);
  TweenVar(c, 1.0f, 1.0f).SetEase(Ease::Linear);
  Step(1, 0.25f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.25f);
  EXPECT_EQ(c, 0.25f);
}

TEST_F(TweenCore, CallbackStartingManyTweensGrowsThePoolSafely) {
  // Growing the pool mid-callback must not move the running callback or its captures.
  float source = 0.0f;
  std::vector<float> values(3000, 0.0f);
  int done = 0;
  long long marker = 0x5eed5eed5eedLL;  // not const, so it is really captured
  long long markerSeen = 0;
  TweenVar(source, 1.0f, 0.25f).OnComplete([marker, &values, &done, &markerSeen] {
    for (std::size_t i = 0; i < values.size(); ++i)
      TweenVar(values[i], 2.0f, 0.25f).OnComplete([&done] { ++done; });
    markerSeen = marker;  // read back from the running callback after all those starts
    ++done;
  });
  Step(1, 0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(markerSeen, marker);
  EXPECT_GE(Manager().Capacity(), 3000u);
  Step(1, 0.25f);
  EXPECT_EQ(done, 3001);
  for (float v : values) ASSERT_EQ(v, 2.0f);
}

TEST_F(TweenCore, StaleHandleIsHarmlessAfterItsSlotIsReused) {
  float a = 0, b = 0;
  Tween old = TweenVar(a, 1.0f, 0.25f);
  Step(1, 0.25f);
  EXPECT_FALSE(old.IsActive());
  Tween fresh = TweenVar(b, 1.0f, 1.0f);  // likely the same slot
  old.Kill();
  old.Complete();
  old.SetDelay(5.0f).SetLoops(-1).OnComplete([] { FAIL() << "stale handle reached a tween"; });
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old == fresh);
  Step(4, 0.25f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenCore, CallbacksWithLargeCapturesStillWork) {
  // Captures bigger than the inline buffer fall back to the heap instead of failing.
  struct Big {
    double d[12] = {};
  } big;
  big.d[11] = 4.0;
  float v = 0.0f;
  double seen = 0;
  TweenVar(v, 1.0f, 0.25f).OnComplete([big, &seen] { seen = big.d[11]; });
  Step(1, 0.25f);
  EXPECT_EQ(seen, 4.0);
}

// A tween callback runs inside the manager's pass over its tweens; advancing from there would
// step some tweens twice in one frame. A debug build stops at it; a release build logs the bug,
// skips the inner pass, and the outer one carries on as if nothing had been asked.
TEST_F(TweenCore, AdvancingFromInsideATweenCallbackIsRefused) {
  float a = 0.0f, b = 0.0f;
  TweenVar(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([] { Manager().Advance(0.5f, 0.5f); });
  TweenVar(b, 1.0f, 1.0f).SetEase(Ease::Linear);
  LogCapture log;
  EXPECT_DEBUG_DEATH(Step(1, 0.25f), "broken contract in tween");
  if (!kContractsAbort) {
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f) << "the later tween stepped once, by the outer pass";
    EXPECT_TRUE(
        log.Contains("Advance called from inside a tween callback; ignored (this is a bug)"));
  }
}

}  // namespace
