/*
 * Pins down the order of the steps inside one frame and how many fixed steps a frame takes. A
 * component, a scene system, a service and the draw hook all write to one shared log, and the
 * tests compare that log or count its entries. The log is global, so each test clears it before it
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineServices.h"
#include "platform/core/Time.h"

using namespace dh;

namespace {

std::vector<std::string> g_log;

struct Orderly : Component {
  void OnStart() override { g_log.push_back("start"); }
  void OnPhysicsStep() override { g_log.push_back("physics"); }
  void OnFrame() override {
    g_log.push_back("frame");
    // Starts the routine from the first OnFrame and only once, or each frame would add another one
    // to the log.
    if (!started) {
      started = true;
      StartRoutine(Body());
    }
  }
  Routine Body() {
    // Written during StartRoutine itself, as the body runs at once up to its first co_await. That
    // puts it right behind "frame".
    g_log.push_back("routine-first-step");
    for (;;) {
      co_await NextFrame{};
      g_log.push_back("routine");
    }
  }
  bool started = false;
};

struct Recording : SceneSystem {
  explicit Recording(Scene&) {}
  void FixedStep(float) override { g_log.push_back("system-step"); }
  void DispatchEvents() override { g_log.push_back("events"); }
  void Advance(float) override { g_log.push_back("advance"); }
};

}  // namespace

TEST(FrameOrder, EveryStepRunsInItsFixedPlace) {
  g_log.clear();
  // A module's per-frame service (the tweens') has step 6, between the routines and the systems.
  EngineServices::Add(
      {.name = "order-test", .advance = [](float, float) { g_log.push_back("service"); }});
  // Declared before the engine and therefore destroyed after it: the service stays registered for
  // the engine's whole life and goes even when an assertion leaves the test early.
  struct Leave {
    ~Leave() { EngineServices::Remove("order-test"); }
  } leave;
  Engine engine;
  engine.Scenes().Register(0, "order", [](SceneBuild& b) {
    b.AddSlice([](Scene& s) {
      s.CreateObject("o").Add<Orderly>();
      s.System<Recording>();
    });
  });
  engine.Scenes().LoadScene(0);
  engine.SetDrawHook([] { g_log.push_back("draw"); });
  engine.Frame(0.02f);
  // There is no "routine" entry yet: a NextFrame wait begun in this frame resumes in the next one,
  // ahead of the service.
  EXPECT_EQ(g_log, (std::vector<std::string>{"start", "physics", "system-step", "events", "frame",
                                             "routine-first-step", "service", "advance", "draw"}));
  g_log.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"physics", "system-step", "events", "frame", "routine",
                                             "service", "advance", "draw"}));
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
  g_log.clear();
  Engine engine;
  engine.Scenes().Register(
      0, "steps", [](SceneBuild& b) { b.AddSlice([](Scene& s) { s.System<Recording>(); }); });
  engine.Scenes().LoadScene(0);
  // Counts and then empties the log, so each call covers only the frames since the one before.
  auto steps = [] {
    int n = 0;
    for (auto& l : g_log) n += l == "system-step";
    g_log.clear();
    return n;
  };
  engine.RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(steps(), 50);  // one second of 0.02 s steps
  Time::timeScale = 0.0f;
  engine.RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(steps(), 0);
  Time::timeScale = 1.6f;
  engine.RunFrames(60, 1.0f / 60.0f);
  // One real second at speed 1.6 is 1.6 s of game time, and 1.6 / 0.02 = 80 steps.
  EXPECT_EQ(steps(), 80);
}

// A stalled window or a busy browser hands the engine frames of a second and more: the game
// takes at most the frame cap of them (times the game speed), so a stall slows the game down
// instead of replaying it as a burst of steps.
TEST(FrameOrder, ALongFrameAdvancesTheGameByTheFrameCapAtMost) {
  g_log.clear();
  Engine engine;
  engine.Scenes().Register(
      0, "steps", [](SceneBuild& b) { b.AddSlice([](Scene& s) { s.System<Recording>(); }); });
  engine.Scenes().LoadScene(0);
  auto steps = [] {
    int n = 0;
    for (auto& l : g_log) n += l == "system-step";
    g_log.clear();
    return n;
  };
  const float cap = EngineDef{}.maxFrameSec;
  struct Case {
    float realDt, timeScale;
    int steps;
  };
  // The counts fit a cap of 0.1 s: 0.1 / 0.02 = 5 steps, and 0.1 * 1.6 / 0.02 = 8 at the higher
  // speed. The frame of 0.06 s stays below the cap and gives 3.
  for (auto [realDt, timeScale, want] :
       {Case{2.0f, 1.0f, 5}, Case{0.3f, 1.0f, 5}, Case{2.0f, 1.6f, 8}, Case{0.06f, 1.0f, 3}}) {
    Time::timeScale = timeScale;
    const double before = Time::time;
    engine.Frame(realDt);
    EXPECT_EQ(steps(), want) << realDt << " s at speed " << timeScale;
    // The cap cuts the real time before the speed is applied, so at 1.6 the game may still advance
    // by more than the cap.
    EXPECT_NEAR(Time::time - before, std::min(realDt, cap) * timeScale, 1e-6) << realDt;
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, std::min(realDt, cap)) << realDt;
  }
  Time::timeScale = 1.0f;
}
