/*
 * Checks when a component's hooks are called and in which order objects take their turns. Small
 * components write tagged entries to a log the test owns, and the tests compare the whole log, so
 * an extra call fails as surely as a missing one. Objects are built through a registered scene,
 * and the order of their creation is the order of the walk. The log is emptied between phases so
 * that each comparison covers a single step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace dh;

namespace {

struct Recorder : Component {
  // Borrowed from the test and never checked for null, so it has to be there whenever a hook can
  // still run.
  std::vector<std::string>* log;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Say(const char* what) { log->push_back(tag + ":" + what); }
  void OnCreate() override { Say("create"); }
  void OnEnable() override { Say("enable"); }
  void OnDisable() override { Say("disable"); }
  void OnStart() override { Say("start"); }
  void OnFrame() override { Say("frame"); }
  void OnPhysicsStep() override { Say("physics"); }
};

}  // namespace

TEST(Lifecycle, HooksComeInTheWrittenOrder) {
  Engine engine;
  std::vector<std::string> log;
  engine.Scenes().Register(0, "test", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) {
      auto& a = s.CreateObject("a");
      a.Add<Recorder>(&log, "a");
      auto& b2 = s.CreateObject("b", &a);
      b2.Add<Recorder>(&log, "b");
    });
  });
  engine.Scenes().LoadScene(0);
  // Create and enable come while the component is being added, so a is through with both before b
  // exists. Start waits for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  log.clear();
  engine.Frame(0.02f);
  // The walk goes phase by phase, not object by object: all starts, then all physics steps, then
  // all frames. A frame of 0.02 s holds one fixed step.
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics",
                                           "a:frame", "b:frame"}));
  log.clear();
  engine.ActiveScene()->Find("a")->SetActive(false);
  // Switching the parent off reaches the child as well, and at once, without waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "b:disable"}));
  log.clear();
  engine.Frame(0.01f);
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, ComponentsWithoutFrameHooksLeaveTheWalkWithoutDisturbingItsOrder) {
  struct Quiet : Component {};
  struct Loud : Component {
    std::vector<std::string>* log;
    std::string tag;
    Loud(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnFrame() override { log->push_back(tag + ":frame"); }
    void OnPhysicsStep() override { log->push_back(tag + ":physics"); }
  };
  Engine engine;
  std::vector<std::string> log;
  engine.Scenes().Register(0, "walk", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) {
      // The quiet objects stand before and between the loud ones, so dropping them from the walk
      // would show if it shifted or swapped the others.
      s.CreateObject("q1").Add<Quiet>();
      s.CreateObject("a").Add<Loud>(&log, "a");
      s.CreateObject("q2").Add<Quiet>();
      s.CreateObject("b").Add<Loud>(&log, "b");
    });
  });
  engine.Scenes().LoadScene(0);
  // Repeated because components may leave the walk during a frame, and the harm would then appear
  // only in a later one.
  for (int i = 0; i < 3; ++i) {
    log.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "b:physics", "a:frame", "b:frame"})) << i;
  }
}

// The walk visits only what is on, yet a hook that switches others on or off mid-walk sees
// the same order as a walk over everything: off before its turn is skipped, on ahead of the
// cursor is visited, on behind it waits for the next frame, and what the hook creates starts
// in the next frame.
TEST(Lifecycle, AHookSwitchingOthersOnAndOffMidWalkKeepsTheCreationOrder) {
  struct Switcher : Component {
    std::vector<std::string>* log;
    std::vector<SceneObject*> on, off;
    bool spawn = false;
    explicit Switcher(std::vector<std::string>* l) : log(l) {}
    void OnFrame() override {
      log->push_back("s:frame");
      // Off comes before on, which fixes the order of the entries expected below. Both lists are
      // emptied afterwards, so the switching happens in one frame only.
      for (SceneObject* o : off) o->SetActive(false);
      for (SceneObject* o : on) o->SetActive(true);
      if (spawn) GetScene().CreateObject("late").Add<Recorder>(log, "late");
      spawn = false;
      on.clear();
      off.clear();
    }
  };
  std::vector<std::string> log;  // outlives the engine, whose end switches everything off
  Engine engine;
  // The scene owns the component. The pointer holds because the switch object is never destroyed
  // during the test.
  Switcher* sw = nullptr;
  engine.Scenes().Register(0, "walk", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) {
      s.CreateObject("behind").Add<Recorder>(&log, "behind");
      sw = &s.CreateObject("switch").Add<Switcher>(&log);
      s.CreateObject("doomed").Add<Recorder>(&log, "doomed");
      s.CreateObject("ahead").Add<Recorder>(&log, "ahead");
    });
  });
  engine.Scenes().LoadScene(0);
  Scene& s = *engine.ActiveScene();
  engine.Frame(0.001f);  // everything starts; frames this short run no fixed step
  s.Find("behind")->SetActive(false);
  s.Find("ahead")->SetActive(false);
  sw->off = {s.Find("doomed")};
  sw->on = {s.Find("behind"), s.Find("ahead")};
  sw->spawn = true;
  // Drops the starts of the first frame and the two disable entries just caused.
  log.clear();
  engine.Frame(0.001f);
  // "behind" is enabled but has no frame entry, as the cursor has passed it. "doomed" is off
  // before its turn and gets none either, while "ahead" is still to come and does. "late" is
  // created and enabled on the spot, without a start.
  EXPECT_EQ(log,
            (std::vector<std::string>{"s:frame", "doomed:disable", "behind:enable", "ahead:enable",
                                      "late:create", "late:enable", "ahead:frame"}));
  log.clear();
  engine.Frame(0.001f);
  // Only "late" starts: the objects switched back on had their start in the first frame and don't
  // get a second one.
  EXPECT_EQ(log, (std::vector<std::string>{"late:start", "behind:frame", "s:frame", "ahead:frame",
                                           "late:frame"}));
}
