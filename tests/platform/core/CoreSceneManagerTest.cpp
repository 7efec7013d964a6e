/*
 * Checks when scene loads take effect: at once between frames, at the end of the frame when asked
 * inside one, and over several frames in the background. Small scenes are registered under
 * numbers, and hooks or counters in them show which scene is active and when its components wake.
 * A newer load must replace a pending one, and a replaced operation never reports that it is done.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

using namespace dh;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs `action` from its OnCreate or from a chosen frame.
struct Hook : Component {
  std::function<void()> onCreate;
  std::function<void(int frame)> onFrame;
  int frames = 0;
  bool created = false;
  void OnCreate() override {
    // Set before the callback, so it records that the hook ran whatever the callback asks for.
    created = true;
    if (onCreate) onCreate();
  }
  void OnFrame() override {
    ++frames;
    if (onFrame) onFrame(frames);
  }
};

// Counts hooks over all instances in static fields, which carry over between tests. Call Reset
// before relying on the totals.
struct Counted : Component {
  static inline int creates = 0, enables = 0, starts = 0;
  void OnCreate() override { ++creates; }
  void OnEnable() override { ++enables; }
  void OnStart() override { ++starts; }
  static void Reset() { creates = enables = starts = 0; }
};

// Adds the given number of build steps, each making one object with one Counted, so the counts
// equal the number of slices built.
void Sliced(SceneBuild& b, int slices) {
  for (int i = 0; i < slices; ++i)
    b.AddSlice([](Scene& s) { s.CreateObject("part").Add<Counted>(); });
}

// Engine with three scenes and a slow background build. The scene 0 builder captures this, so a
// Manager must stay where it was made. hook points into scene 0 and must not be used once another
// scene has replaced it.
struct Manager {
  Engine engine;
  Hook* hook = nullptr;  // in scene 0
  Manager() {
    engine.Scenes().SetSliceBudget(0.0f);  // one slice a frame
    engine.Scenes().Register(0, "menu", [this](SceneBuild& b) {
      b.AddSlice([this](Scene& s) { hook = &s.CreateObject("hook").Add<Hook>(); });
    });
    engine.Scenes().Register(1, "run", [](SceneBuild& b) { Sliced(b, 3); });
    engine.Scenes().Register(2, "other", [](SceneBuild& b) { Sliced(b, 1); });
  }
  // Returns -1 while no scene is active.
  int Active() const { return engine.ActiveScene() ? engine.ActiveScene()->BuildIndex() : -1; }
};

}  // namespace

TEST(CoreSceneManager, SyncLoadReplacesABackgroundLoadStillUnderWay) {
  for (bool insideFrame : {false, true}) {
    SCOPED_TRACE(insideFrame ? "asked inside a frame" : "asked between frames");
    Manager m;
    m.engine.Scenes().LoadScene(0);
    // Three slices at one a frame, so a single frame leaves the build unfinished and there is
    // still something to replace.
    auto op = m.engine.Scenes().LoadSceneAsync(1);
    m.engine.Frame(kDt);
    ASSERT_FALSE(op->IsDone());
    if (insideFrame) {
      m.hook->onFrame = [](int) { Engine::Current()->Scenes().LoadScene(2); };
      // The load asked by the hook is carried out before Frame returns, so both branches meet the
      // same checks below.
      m.engine.Frame(kDt);
    } else {
      m.engine.Scenes().LoadScene(2);
    }
    EXPECT_EQ(m.Active(), 2);
    EXPECT_FALSE(m.engine.Scenes().LoadInProgress());
    // More frames than the abandoned build would need, so it would show itself if it were still
    // running.
    m.engine.RunFrames(10, kDt);
    EXPECT_EQ(m.Active(), 2);
    EXPECT_FALSE(op->IsDone());
  }
}

TEST(CoreSceneManager, BackgroundLoadReplacedOnTheFrameItFinishedActivatesTheNewOne) {
  Manager m;
  m.engine.Scenes().LoadScene(0);
  auto first = m.engine.Scenes().LoadSceneAsync(2);  // one slice: done in the next frame
  std::shared_ptr<AsyncOperation> second;
  // The hook asks for scene 1 in the very frame that completes scene 2. The finished build must be
  // dropped, not activated, so scene 0 is still there after the frame.
  m.hook->onFrame = [&second](int frame) {
    if (frame == 1) second = Engine::Current()->Scenes().LoadSceneAsync(1);
  };
  m.engine.Frame(kDt);
  EXPECT_EQ(m.Active(), 0);
  EXPECT_FALSE(first->IsDone());
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->IsDone());
  // One frame for each of the three slices of scene 1.
  m.engine.RunFrames(3, kDt);
  EXPECT_EQ(m.Active(), 1);
  EXPECT_TRUE(second->IsDone());
  EXPECT_FALSE(first->IsDone());
}

TEST(CoreSceneManager, LoadAskedWhileASceneGoesLiveWaitsForTheEndOfTheNextFrame) {
  // A boot scene that moves on at once, loaded between frames and by a switch at a frame's end.
  for (bool fromSwitch : {false, true}) {
    SCOPED_TRACE(fromSwitch ? "loaded by a deferred switch" : "loaded between frames");
    Engine engine;
    Hook* later = nullptr;
    engine.Scenes().Register(3, "boot", [&later](SceneBuild& b) {
      b.AddSlice([&later](Scene& s) {
        // Assigned after Add, which works because OnCreate waits until the scene goes live.
        s.CreateObject("boot").Add<Hook>().onCreate = [] {
          Engine::Current()->Scenes().LoadScene(2);
        };
        // Created after the boot object, so it wakes after the boot hook has asked for the next
        // scene. If that request cut the activation short, it would never be created.
        later = &s.CreateObject("later").Add<Hook>();
      });
    });
    engine.Scenes().Register(2, "menu", [](SceneBuild& b) { Sliced(b, 1); });
    engine.Scenes().Register(4, "start", [](SceneBuild& b) {
      b.AddSlice([](Scene& s) {
        s.CreateObject("go").Add<Hook>().onFrame = [](int) {
          Engine::Current()->Scenes().LoadScene(3);
        };
      });
    });
    engine.Scenes().LoadScene(fromSwitch ? 4 : 3);
    // Scene 4 asks for scene 3 inside this frame, and the switch comes at its end. The boot hook's
    // own request for scene 2 must not be served in that same frame.
    if (fromSwitch) engine.Frame(kDt);
    ASSERT_EQ(engine.ActiveScene()->BuildIndex(), 3);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->created);  // the boot scene finished going live
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 2);
  }
}

TEST(CoreSceneManager, BackgroundBuildCreatesObjectsThatWakeOnlyAtActivation) {
  Counted::Reset();
  Manager m;
  // Registering index 1 again replaces the builder that Manager gave it.
  m.engine.Scenes().Register(1, "run", [](SceneBuild& b) {
    // Objects made by the builder itself and by its slices wait alike.
    b.GetScene().CreateObject("direct").Add<Counted>();
    Sliced(b, 3);
  });
  m.engine.Scenes().LoadScene(0);
  auto op = m.engine.Scenes().LoadSceneAsync(1);
  // Lets the build finish but holds back the switch, so the frames below run with a complete scene
  // waiting.
  op->allowSceneActivation = false;
  m.engine.RunFrames(8, kDt);
  EXPECT_EQ(Counted::creates, 0);
  EXPECT_NEAR(op->Progress(), 0.9f, 1e-6f);
  EXPECT_EQ(m.hook->frames, 8);  // the old scene keeps running meanwhile
  EXPECT_EQ(m.Active(), 0);

  op->allowSceneActivation = true;
  m.engine.Frame(kDt);
  EXPECT_EQ(m.Active(), 1);
  // One object made directly and three from the slices.
  EXPECT_EQ(Counted::creates, 4);
  EXPECT_EQ(Counted::enables, 4);
  // The switch happens at the end of a frame, after its starts have run, so they follow in the
  // next one.
  EXPECT_EQ(Counted::starts, 0);
  m.engine.Frame(kDt);
  EXPECT_EQ(Counted::starts, 4);
}

// 0.9 * n / n is not 0.9 in single precision for every n: a loader waiting for the progress
// to reach 0.9 waited forever on a build of such a length.
TEST(CoreSceneManager, FinishedBackgroundBuildReadsExactlyPointNine) {
  // Uses a plain Engine with its default slice budget, and counts on two frames being enough for
  // even the longest build.
  for (int slices = 1; slices <= 64; ++slices) {
    Engine engine;
    engine.Scenes().Register(0, "menu", [](SceneBuild&) {});
    engine.Scenes().Register(1, "run", [slices](SceneBuild& b) { Sliced(b, slices); });
    engine.Scenes().LoadScene(0);
    auto op = engine.Scenes().LoadSceneAsync(1);
    op->allowSceneActivation = false;
    engine.RunFrames(2, kDt);
    ASSERT_FALSE(op->IsDone());
    // Must be an exact comparison, as a tolerance would hide the very rounding this test is about.
    EXPECT_EQ(op->Progress(), 0.9f) << slices;
  }
}
