#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace dh;

// Counts global allocations in this test program, so a steady-state frame can be shown not to
// allocate instead of assumed to.
namespace {
std::atomic<std::uint64_t> g_news{0};
}
// Every plain form is replaced so that all of them allocate and free alike.
void* operator new(std::size_t size) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
  return operator new(size, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs its destructor's action when the routine frame holding it is destroyed.
struct OnExit {
  std::function<void()> fn;
  explicit OnExit(std::function<void()> f) : fn(std::move(f)) {}
  OnExit(OnExit&& o) noexcept : fn(std::exchange(o.fn, nullptr)) {}
  OnExit& operator=(OnExit&&) = delete;
  ~OnExit() {
    if (fn) fn();
  }
};

struct Runner : Component {
  int a = 0, b = 0, k = 0, disables = 0, enables = 0;
  bool flag = false;
  long long resumedFrame = -1;
  RoutineHandle outer, inner;
  const void* frameAddress = nullptr;

  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }

  Routine Forever(int* counter) {
    for (;;) {
      ++*counter;
      co_await NextFrame{};
    }
  }
  Routine StartsAndStopsAnother() {
    ++a;
    inner = StartRoutine(Forever(&b));
    co_await NextFrame{};
    co_await NextFrame{};
    StopRoutine(inner);
    ++a;
    co_await NextFrame{};
    ++a;
  }
  Routine StopsItsStarter() {
    StopRoutine(outer);  // the starter is running right now: it ends at its next suspension
    ++k;
    co_await NextFrame{};
    ++k;
  }
  Routine StartsItsOwnEnd() {
    co_await NextFrame{};
    StartRoutine(StopsItsStarter());
    ++a;
    co_await NextFrame{};
    ++a;  // never reached
  }
  Routine SwitchesItsOwnerOff() {
    ++a;
    co_await NextFrame{};
    GetObject().SetActive(false);
    ++a;  // runs on to the next suspension
    GetObject().SetActive(true);
    inner = StartRoutine(Forever(&b));  // allowed again, and independent of this one
    co_await NextFrame{};
    ++a;  // never reached: switching off ended this routine
  }
  Routine Until() {
    co_await WaitUntil{[this] { return flag; }};
    resumedFrame = Time::frameCount;
  }
  Routine UntilThatSwitchesItsOwnerOff() {
    co_await WaitUntil{[this] {
      GetObject().SetActive(false);
      return true;
    }};
    ++a;  // never reached
  }
  Routine Guarded(OnExit exit) {
    OnExit local = std::move(exit);
    for (;;) co_await Wait{10.0f};
  }
  Routine Short() {
    int local = 0;
    frameAddress = &local;
    co_await NextFrame{};
  }
  Routine Sleeper() {
    for (;;) co_await Wait{0.1f};
  }
  Routine ThrowsAfter(int frames, OnExit exit) {
    OnExit local = std::move(exit);
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("bad content: run.json: barrier.ahead");
  }
  Routine StartsAThrower() {
    ++a;
    StartRoutine(ThrowsAfter(0, OnExit{nullptr}));
    ++a;  // never reached: the inner routine's exception ends this one too
    co_await NextFrame{};
  }
  Routine UntilThatThrows() {
    co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition"); }};
  }
};

struct Fixture {
  Engine engine;
  Runner* r = nullptr;
  Runner* other = nullptr;
  Fixture() {
    engine.Scenes().Register(0, "routines", [this](SceneBuild& b) {
      b.AddSlice([this](Scene& s) {
        r = &s.CreateObject("r").Add<Runner>();
        other = &s.CreateObject("other").Add<Runner>();
      });
    });
    engine.Scenes().Register(
        1, "empty", [](SceneBuild& b) { b.AddSlice([](Scene& s) { s.CreateObject("e"); }); });
    engine.Scenes().LoadScene(0);
    engine.Frame(kDt);
  }
  RoutineScheduler& Routines() { return engine.ActiveScene()->Routines(); }
};

}  // namespace

TEST(CoreRoutines, ARoutineStartsAnotherAndEitherCanEndTheOther) {
  Fixture f;
  f.r->StartRoutine(f.r->StartsAndStopsAnother());
  EXPECT_EQ(f.r->a, 1);
  EXPECT_EQ(f.r->b, 1);  // the inner one ran to its first suspension at once
  f.engine.RunFrames(5, kDt);
  EXPECT_EQ(f.r->a, 3);
  EXPECT_EQ(f.r->b, 2);  // resumed once (next frame), stopped on the frame after
  EXPECT_EQ(f.Routines().RunningCount(), 0u);

  // The inner routine stops its starter while the starter is the one running it.
  f.r->a = f.r->k = 0;
  f.r->outer = f.r->StartRoutine(f.r->StartsItsOwnEnd());
  f.engine.RunFrames(4, kDt);
  EXPECT_EQ(f.r->a, 1);
  EXPECT_EQ(f.r->k, 2);
  EXPECT_FALSE(f.Routines().IsRunning(f.r->outer));
  EXPECT_EQ(f.Routines().RunningCount(), 0u);
}

TEST(CoreRoutines, OwnerSwitchedOffInsideTheBodyEndsItAtTheNextSuspension) {
  Fixture f;
  f.r->StartRoutine(f.r->SwitchesItsOwnerOff());
  f.engine.RunFrames(4, kDt);
  EXPECT_EQ(f.r->a, 2);
  EXPECT_EQ(f.r->disables, 1);
  EXPECT_EQ(f.r->enables, 2);
  EXPECT_TRUE(f.Routines().IsRunning(f.r->inner));
  EXPECT_EQ(f.Routines().RunningCount(), 1u);
  EXPECT_EQ(f.r->b, 4);  // started in frame 2, resumed in frames 3 to 5
}

TEST(CoreRoutines, WaitUntilResumesTheFrameAfterItsConditionHolds) {
  Fixture f;
  f.r->flag = true;  // already true: still not the frame it was awaited in
  f.r->StartRoutine(f.r->Until());
  EXPECT_EQ(f.r->resumedFrame, -1);
  f.engine.Frame(kDt);
  EXPECT_EQ(f.r->resumedFrame, Time::frameCount);

  f.r->flag = false;
  f.r->resumedFrame = -1;
  f.r->StartRoutine(f.r->Until());
  f.engine.RunFrames(5, kDt);
  EXPECT_EQ(f.r->resumedFrame, -1);
  f.r->flag = true;
  f.engine.Frame(kDt);
  EXPECT_EQ(f.r->resumedFrame, Time::frameCount);
  EXPECT_EQ(f.Routines().RunningCount(), 0u);
}

TEST(CoreRoutines, ConditionThatEndsItsOwnRoutineDoesNotResumeIt) {
  Fixture f;
  f.r->StartRoutine(f.r->UntilThatSwitchesItsOwnerOff());
  f.engine.RunFrames(2, kDt);
  EXPECT_EQ(f.r->a, 0);
  EXPECT_FALSE(f.r->GetObject().ActiveSelf());
  EXPECT_EQ(f.Routines().RunningCount(), 0u);
}

TEST(CoreRoutines, FramesTornDownByStopOrClearMayCallBackIntoTheScheduler) {
  Fixture f;
  int exits = 0;
  // A routine-local guard that tidies up by stopping its owner's routines or starting one.
  auto stopper = [&] {
    ++exits;
    f.r->StopAllRoutines();
  };
  f.r->StartRoutine(f.r->Guarded(OnExit{stopper}));
  f.r->StartRoutine(f.r->Guarded(OnExit{stopper}));
  f.engine.Frame(kDt);
  f.r->GetObject().SetActive(false);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(f.Routines().RunningCount(), 0u);
  f.r->GetObject().SetActive(true);

  // Scene teardown clears every routine; the guards still run and find a sane scheduler.
  int restarted = 0;
  f.r->StartRoutine(f.r->Guarded(OnExit{stopper}));
  f.other->StartRoutine(f.other->Guarded(OnExit{[&] {
    ++exits;
    if (f.other->StartRoutine(f.other->Forever(&restarted))) ++restarted;
  }}));
  f.engine.Frame(kDt);
  f.engine.Scenes().LoadScene(1);
  EXPECT_EQ(exits, 4);
  EXPECT_EQ(restarted, 2);  // the restart ran its first step and was then cleared as well
  f.engine.RunFrames(3, kDt);
  EXPECT_EQ(restarted, 2);
}

TEST(CoreRoutines, StaleHandleOfAnEndedRoutineNeverStopsTheOneReusingItsSlot) {
  Fixture f;
  RoutineHandle first = f.r->StartRoutine(f.r->Short());
  f.engine.Frame(kDt);
  ASSERT_FALSE(f.Routines().IsRunning(first));
  int count = 0;
  RoutineHandle second = f.r->StartRoutine(f.r->Forever(&count));
  EXPECT_EQ(second.index, first.index);            // the slot is reused...
  EXPECT_NE(second.generation, first.generation);  // ...under a new generation
  f.r->StopRoutine(first);
  f.engine.RunFrames(2, kDt);
  EXPECT_TRUE(f.Routines().IsRunning(second));
  EXPECT_EQ(count, 3);
}

TEST(CoreRoutines, SteadyStateFramesAllocateNothing) {
  Fixture f;
  f.engine.ActiveScene()->Routines().Reserve(64);
  for (int i = 0; i < 20; ++i) f.other->StartRoutine(f.other->Sleeper());
  int fired = 0;
  double a = 1, b = 2, c = 3;
  // A capture too big for the function's small buffer.
  f.r->InvokeRepeating("Tick", 0.05f, 0.05f, [&fired, a, b, c] { fired += int(a + b + c) > 0; });

  // A routine frame is reused: the same memory comes back for the next routine.
  f.r->StartRoutine(f.r->Short());
  const void* firstFrame = f.r->frameAddress;
  f.engine.RunFrames(2, kDt);
  f.r->StartRoutine(f.r->Short());
  EXPECT_EQ(f.r->frameAddress, firstFrame);

  f.engine.RunFrames(30, kDt);  // warm up
  const std::uint64_t before = g_news.load();
  for (int i = 0; i < 120; ++i) {
    f.r->StartRoutine(f.r->Short());
    f.engine.Frame(kDt);
  }
  EXPECT_EQ(g_news.load() - before, 0u);
  EXPECT_GT(fired, 30);
}

TEST(CoreRoutines, TimedCallOfARemovedComponentNeverFires) {
  Fixture f;
  int fired = 0;
  f.r->DestroySelf();
  f.r->Invoke("Late", 0.2f, [&fired] { ++fired; });
  f.other->Invoke("Kept", 0.2f, [&fired] { fired += 10; });
  f.engine.RunFrames(30, kDt);
  EXPECT_EQ(fired, 10);
}

TEST(CoreRoutines, ExceptionOfARoutineReachesWhoeverResumedItAndFreesIt) {
  Fixture f;
  int exits = 0;
  int count = 0;
  f.other->StartRoutine(f.other->Forever(&count));

  // Thrown in a later frame: out of the frame's routine step, to the caller of Frame.
  f.r->StartRoutine(f.r->ThrowsAfter(2, OnExit{[&] { ++exits; }}));
  f.engine.Frame(kDt);
  EXPECT_EQ(exits, 0);
  try {
    f.engine.Frame(kDt);
    ADD_FAILURE() << "the exception was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "bad content: run.json: barrier.ahead");
  }
  EXPECT_EQ(exits, 1) << "the thrower's frame is destroyed before the exception goes on";
  EXPECT_EQ(f.Routines().RunningCount(), 1u);

  // Thrown in the first step, from a routine started by another: out of StartRoutine.
  EXPECT_THROW(f.r->StartRoutine(f.r->StartsAThrower()), std::runtime_error);
  EXPECT_EQ(f.r->a, 1);
  EXPECT_THROW(f.r->StartRoutine(f.r->UntilThatThrows()); f.engine.Frame(kDt), std::runtime_error);
  EXPECT_EQ(f.Routines().RunningCount(), 1u);

  // The scheduler goes on: the routine that did not throw still runs every frame.
  const int before = count;
  f.engine.RunFrames(3, kDt);
  EXPECT_EQ(count, before + 3);
}
