/*
 * Checks scene loading: in slices in the background, at once, and on request from inside a frame.
 * Scenes are made of slices that each add one self-registering component, so both the progress and
 * the disposal of the old scene can be counted. The component's instance pointer and its counter
 * are static and outlive a single scene, which is what lets a test see across a switch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Instance.h"

using namespace dh;

namespace {

struct Singleton : Component {
  static inline Singleton* Instance = nullptr;
  static inline int destroyed = 0;
  void OnCreate() override { RegisterInstance(Instance, this); }
  ~Singleton() override {
    // Passes itself along, since a duplicate on its way out must not clear the entry of the one
    // that is registered.
    ClearInstance(Instance, this);
    ++destroyed;
  }
};

void BuildSliced(SceneBuild& b, int slices) {
  for (int i = 0; i < slices; ++i)
    b.AddSlice([](Scene& s) { s.CreateObject("part").Add<Singleton>(); });
}

}  // namespace

TEST(SceneManager, BackgroundLoadReportsRealProgressAndHoldsUntilAllowed) {
  Engine engine;
  engine.Scenes().SetSliceBudget(0.0f);  // one slice per frame
  engine.Scenes().Register(0, "boot", [](SceneBuild& b) { BuildSliced(b, 1); });
  engine.Scenes().Register(1, "run", [](SceneBuild& b) { BuildSliced(b, 9); });
  engine.Scenes().LoadScene(0);
  Scene* boot = engine.ActiveScene();

  auto op = engine.Scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  // Set before the first frame runs, so the build can finish without the scenes being switched.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(1.0f / 60.0f);
    seen.push_back(op->Progress());
  }
  // Nine slices share the first 0.9 of the progress: one gives 0.9 / 9 = 0.1 and five give 0.5.
  // The build is done after nine of the twelve frames, and the rest show that it stays at 0.9.
  EXPECT_NEAR(seen[0], 0.1f, 1e-5);
  EXPECT_NEAR(seen[4], 0.5f, 1e-5);
  EXPECT_NEAR(seen.back(), 0.9f, 1e-5);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.ActiveScene(), boot);

  op->allowSceneActivation = true;
  // Giving leave doesn't switch by itself; the next frame does, and only then does the progress go
  // from 0.9 to 1.
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 1);
}

TEST(SceneManager, SwitchDiscardsEveryComponentOfTheOldScene) {
  Engine engine;
  engine.Scenes().Register(0, "a", [](SceneBuild& b) { BuildSliced(b, 3); });
  engine.Scenes().Register(1, "b", [](SceneBuild& b) { BuildSliced(b, 2); });
  engine.Scenes().LoadScene(0);
  Singleton* first = Singleton::Instance;
  ASSERT_NE(first, nullptr);
  // Duplicates removed themselves; the frame frees them.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.ActiveScene()->ComponentCount(), 1u);

  // Reset only after the frame above, which has already counted the two freed duplicates.
  Singleton::destroyed = 0;
  engine.Scenes().LoadScene(1);
  // The new scene has a duplicate of its own, but no frame has run to free it, so it doesn't count
  // here.
  EXPECT_EQ(Singleton::destroyed, 1);  // the old scene's one survivor
  ASSERT_NE(Singleton::Instance, nullptr);
  // The old component must give up the instance pointer for one from the new scene to take it; a
  // stale pointer would fail here.
  EXPECT_EQ(&Singleton::Instance->GetScene(), engine.ActiveScene());
}

TEST(SceneManager, LoadRequestedInsideAFrameHappensAtItsEnd) {
  struct Loader : Component {
    void OnFrame() override {
      GetScene();  // still valid for the rest of this frame
      // Asked for once only, as OnFrame would otherwise repeat the request in every frame the
      // scene lives.
      if (!asked) dh::Engine::Current()->Scenes().LoadScene(1);
      asked = true;
    }
    bool asked = false;
  };
  Engine engine;
  engine.Scenes().Register(0, "a", [](SceneBuild& b) {
    b.AddSlice([](Scene& s) { s.CreateObject("l").Add<Loader>(); });
  });
  engine.Scenes().Register(1, "b", [](SceneBuild& b) { BuildSliced(b, 1); });
  engine.Scenes().LoadScene(0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 1);
}

// A loader waits for progress to reach 0.9: the float share of a finished build must not fall
// a hair short of it (0.9 * 7 / 7 does in single precision).
TEST(SceneManager, AFinishedBackgroundBuildReportsExactlyItsHold) {
  // Many slice counts are tried because the rounding differs with each: a share that comes out
  // exact for 8 may fall short for 7.
  for (int slices = 1; slices <= 64; ++slices) {
    Engine engine;
    engine.Scenes().Register(0, "boot", [](SceneBuild&) {});
    engine.Scenes().Register(1, "run", [slices](SceneBuild& b) { BuildSliced(b, slices); });
    engine.Scenes().LoadScene(0);
    auto op = engine.Scenes().LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // Uses the default slice budget, so several slices can fit into one frame; the three frames
    // have to finish even the 64 small ones.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_GE(op->Progress(), 0.9f) << slices << " slices";
  }
}
