/*
 * Pins down the order in which the engine calls component hooks when a scene loads, when a frame
 * runs and when an object is switched off. Each test registers a scene whose components append
 * "tag:hook" to a shared vector, loads it, and compares the whole vector with the expected
 * sequence. Clearing the vector between phases keeps each comparison to one phase, so an extra
 * call fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace dh;

namespace {

struct Recorder : Component {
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
      // Made a child of "a", which is why switching "a" off below reaches "b" too.
      auto& b2 = s.CreateObject("b", &a);
      b2.Add<Recorder>(&log, "b");
    });
  });
  engine.Scenes().LoadScene(0);
  // Each component is created and enabled before the next one is created; start waits for the
  // first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  log.clear();
  engine.Frame(0.02f);
  // A 0.02 s frame holds exactly one physics step here, and each phase visits both objects before
  // the next begins.
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics", "a:frame",
                                           "b:frame"}));
  log.clear();
  engine.ActiveScene()->Find("a")->SetActive(false);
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
      // Quiet components stand both ahead of "a" and between "a" and "b", so dropping them could
      // disturb the order at either place.
      s.CreateObject("q1").Add<Quiet>();
      s.CreateObject("a").Add<Loud>(&log, "a");
      s.CreateObject("q2").Add<Quiet>();
      s.CreateObject("b").Add<Loud>(&log, "b");
    });
  });
  engine.Scenes().LoadScene(0);
  // Repeated because the order has to hold in later frames too, not just in the first one after
  // loading.
  for (int i = 0; i < 3; ++i) {
    log.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "b:physics", "a:frame", "b:frame"})) << i;
  }
}
