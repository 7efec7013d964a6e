/*
 * Pins down the order and pairing of component hooks when objects are switched, moved, destroyed
 * or created, often from inside another hook. A Probe writes each hook it hears into a shared log,
 * and a World builds one scene from a lambda and steps it frame by frame. Most tests clear the log
 * after setup, do one thing, and compare the whole log, so an extra, missing or misplaced hook
 * fails. Routines are checked beside the hooks, since they must end when their component goes off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Instance.h"

using namespace dh;

namespace {

using Log = std::vector<std::string>;

// Records its hooks and can react to them, so a test can make a hook change the hierarchy.
struct Probe : Component {
  // Not owned, and may be null, in which case only the counters record. The tests declare their
  // Log before the World, so it outlives the probes that point to it.
  Log* log;
  std::string name;
  // Each reaction runs after its hook was counted and logged, so whatever it triggers appears
  // later in the log. An onFrame that tests frames == 2 therefore acts during the second frame.
  std::function<void(Probe&)> onCreate, onEnable, onDisable, onFrame;
  int creates = 0, enables = 0, disables = 0, starts = 0, frames = 0, ticks = 0;
  std::string seenInCreate;  // `note` as OnCreate saw it
  std::string note;

  Probe(Log* l, std::string n) : log(l), name(std::move(n)) {}
  void Say(const char* what) {
    if (log) log->push_back(name + ":" + what);
  }
  void OnCreate() override {
    ++creates;
    // Taken at the moment of the call, so a test can tell whether fields set after Add were
    // already in place.
    seenInCreate = note;
    Say("create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override {
    ++enables;
    Say("enable");
    if (onEnable) onEnable(*this);
  }
  void OnDisable() override {
    ++disables;
    Say("disable");
    if (onDisable) onDisable(*this);
  }
  void OnStart() override {
    ++starts;
    Say("start");
  }
  void OnFrame() override {
    ++frames;
    Say("frame");
    if (onFrame) onFrame(*this);
  }
  // Counts before it first suspends, and starting a routine runs it up to there. ticks is thus 1
  // right after StartRoutine and grows by one for each frame it stays alive.
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Count(int* n) {  // a counter that outlives the component
    for (;;) {
      ++*n;
      co_await NextFrame{};
    }
  }
  // Enable and disable alternate, enable first; the balance is whether it is on now.
  bool Paired() const { return enables - disables == (IsActiveAndEnabled() ? 1 : 0); }
};

// An engine with a single scene, loaded at once from the given builder. The scene pointer is
// borrowed from the engine and holds only while that scene stays active.
struct World {
  Engine engine;
  Scene* scene = nullptr;
  explicit World(std::function<void(Scene&)> build) {
    engine.Scenes().Register(0, "core", [build](SceneBuild& b) { b.AddSlice(build); });
    engine.Scenes().LoadScene(0);
    scene = engine.ActiveScene();
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // The name must exist, as the result of Find is dereferenced unchecked. Tests that expect an
  // object to be gone call scene->Find themselves.
  SceneObject& Obj(const char* name) { return *scene->Find(name); }
  // Gives one probe only. For a second probe on the same object the tests walk Components() and
  // compare names.
  Probe& P(const char* name) { return *Obj(name).Get<Probe>(); }
};

}  // namespace

// Switching P on enables p, then c, whose hook switches P off again in the middle of the walk. The
// inner call disables p and c, the two that had been enabled. The outer walk must then stop: going
// on to g would enable it under an inactive parent, with no disable to follow.
TEST(CoreLifecycle, OnEnableThatSwitchesItsObjectOffPairsWithOneDisable) {
  Log log;
  World w([&](Scene& s) {
    auto& p = s.CreateObject("P");
    p.SetActive(false);
    auto& c = s.CreateObject("C", &p);
    bool once = false;
    // The flag is captured by value and lives in the mutable lambda, so the hook interferes on its
    // first call only.
    c.Add<Probe>(&log, "c").onEnable = [&p, once](Probe&) mutable {
      if (!once) p.SetActive(false);
      once = true;
    };
    s.CreateObject("G", &c).Add<Probe>(&log, "g");
    p.Add<Probe>(&log, "p");
  });
  // Drops the entries from building the scene, so the comparison covers the one switch below.
  log.clear();
  w.Obj("P").SetActive(true);
  EXPECT_EQ(log, (Log{"p:enable", "c:enable", "p:disable", "c:disable"}));
  for (const char* n : {"P", "C", "G"}) {
    EXPECT_FALSE(w.Obj(n).ActiveInHierarchy()) << n;
    EXPECT_TRUE(w.Obj(n).Get<Probe>()->Paired()) << n;
  }
}

// The mirror case: X goes off, and the first component to hear of it switches X back on. By the
// time control returns to the outer walk the object is active again, so b and xc must not be told
// to disable.
TEST(CoreLifecycle, OnDisableThatSwitchesItsObjectBackOnLeavesTheOthersRunning) {
  Log log;
  World w([&](Scene& s) {
    auto& x = s.CreateObject("X");
    bool once = false;
    x.Add<Probe>(&log, "a").onDisable = [&x, once](Probe&) mutable {
      if (!once) x.SetActive(true);
      once = true;
    };
    x.Add<Probe>(&log, "b");
    s.CreateObject("XC", &x).Add<Probe>(&log, "xc");
  });
  w.Frame();
  Probe* b = nullptr;
  // The cast holds because this scene contains no component type but Probe.
  for (auto& c : w.Obj("X").Components())
    if (static_cast<Probe*>(c.get())->name == "b") b = static_cast<Probe*>(c.get());
  ASSERT_NE(b, nullptr);
  b->StartRoutine(b->Loop());
  log.clear();
  w.Obj("X").SetActive(false);
  EXPECT_EQ(log, (Log{"a:disable", "a:enable"}));
  EXPECT_TRUE(w.Obj("X").ActiveInHierarchy());
  EXPECT_TRUE(b->Paired());
  // b never heard of the switch, so its routine must not have been stopped either.
  int before = b->ticks;
  w.Frame();
  EXPECT_EQ(b->ticks, before + 1);
}

// Here a hook changes the child list that is being walked. With children A, B, C, moving A away
// puts B in slot 0 and C in slot 1, so a walk stepping from index 0 to 1 would miss B.
TEST(CoreLifecycle, ChildMovedAwayByAHookDoesNotHideItsSiblingsFromTheWalk) {
  Log log;
  World w([&](Scene& s) {
    auto& pool = s.CreateObject("Pool");
    pool.SetActive(false);
    auto& p = s.CreateObject("P");
    // Returning to an inactive pool when switched off, as pooled objects do.
    auto& a = s.CreateObject("A", &p);
    a.Add<Probe>(&log, "a").onDisable = [&a, &pool](Probe&) { a.SetParent(&pool, false); };
    s.CreateObject("B", &p).Add<Probe>(&log, "b");
    s.CreateObject("C", &p).Add<Probe>(&log, "c");
  });
  // Gives B a running routine, so that missing B would also show in the running count at the end.
  w.P("B").StartRoutine(w.P("B").Loop());
  log.clear();
  w.Obj("P").SetActive(false);
  EXPECT_EQ(log, (Log{"a:disable", "b:disable", "c:disable"}));
  for (const char* n : {"A", "B", "C"}) EXPECT_FALSE(w.Obj(n).ActiveInHierarchy()) << n;
  EXPECT_EQ(w.Obj("A").Parent(), &w.Obj("Pool"));
  // B's routine ended with its disable, though B itself was never switched, only its parent.
  EXPECT_EQ(w.scene->Routines().RunningCount(), 0u);
}

TEST(CoreLifecycle, ReparentingUnderAnInactiveParentSwitchesTheSubtreeOffAndBack) {
  Log log;
  World w([&](Scene& s) {
    s.CreateObject("Hidden").SetActive(false);
    auto& o = s.CreateObject("O");
    o.Add<Probe>(&log, "o");
    s.CreateObject("OC", &o).Add<Probe>(&log, "oc");
  });
  w.Frame();
  w.P("O").StartRoutine(w.P("O").Loop());
  w.P("OC").StartRoutine(w.P("OC").Loop());
  log.clear();
  // Moving under an inactive parent has the effect of a switch-off for the whole subtree. O's own
  // flag stays true, which is why moving it out again is enough to bring it back.
  w.Obj("O").SetParent(&w.Obj("Hidden"));
  EXPECT_EQ(log, (Log{"o:disable", "oc:disable"}));
  EXPECT_TRUE(w.Obj("O").ActiveSelf());
  EXPECT_FALSE(w.Obj("OC").ActiveInHierarchy());
  EXPECT_EQ(w.scene->Routines().RunningCount(), 0u);

  log.clear();
  w.Obj("O").SetParent(nullptr);
  w.Frame();
  EXPECT_EQ(log, (Log{"o:enable", "oc:enable", "o:frame", "oc:frame"}));  // started already

  // Built at run time under an inactive parent: created, but neither enabled nor started.
  log.clear();
  // Made outside a batch, so OnCreate runs as part of Add, even under an inactive parent.
  auto& late = w.scene->CreateObject("Late", &w.Obj("Hidden"));
  late.Add<Probe>(&log, "late");
  w.Frame();
  EXPECT_EQ(log, (Log{"late:create", "o:frame", "oc:frame"}));
  log.clear();
  late.SetParent(nullptr);
  w.Frame();
  // The enable comes from the reparenting itself. The start waits for the next frame, where it
  // runs before any frame hook.
  EXPECT_EQ(log, (Log{"late:enable", "late:start", "o:frame", "oc:frame", "late:frame"}));
}

namespace {

// A singleton: the first one created registers itself, and a later one is destroyed during its own
// OnCreate. Instance and freed are static and outlive any one scene.
struct Solo : Component {
  static inline Solo* Instance = nullptr;
  static inline int freed = 0;
  int enables = 0, starts = 0, frames = 0;
  void OnCreate() override { RegisterInstance(Instance, this); }
  void OnEnable() override { ++enables; }
  void OnStart() override { ++starts; }
  void OnFrame() override { ++frames; }
  ~Solo() override {
    ClearInstance(Instance, this);
    ++freed;
  }
};

}  // namespace

TEST(CoreLifecycle, DuplicateSingletonRemovedInOnCreateNeverRuns) {
  // The counter is static, so a repeated run in the same process would otherwise begin with the
  // old total.
  Solo::freed = 0;
  Solo* first = nullptr;
  Solo* second = nullptr;
  World w([&](Scene& s) {
    first = &s.CreateObject("first").Add<Solo>();
    second = &s.CreateObject("second").Add<Solo>();
  });
  EXPECT_EQ(Solo::Instance, first);
  // A destroyed component is still allocated here, which lets the test read it. Object lookup
  // already hides it.
  EXPECT_TRUE(second->Destroyed());
  EXPECT_EQ(second->enables, 0);
  EXPECT_EQ(w.Obj("second").Get<Solo>(), nullptr);

  // A third one instantiated at run time through a batch goes the same way.
  Solo* third = nullptr;
  {
    // The inner scope matters: OnCreate is held back until the batch ends, so third is marked
    // destroyed only after the closing brace.
    Scene::BuildBatch batch(*w.scene);
    third = &w.scene->CreateObject("third").Add<Solo>();
  }
  EXPECT_TRUE(third->Destroyed());
  EXPECT_EQ(third->enables, 0);
  w.Frame();
  // The frame frees second and third, so neither pointer may be used from here on.
  EXPECT_EQ(Solo::freed, 2);
  EXPECT_EQ(Solo::Instance, first);
  EXPECT_EQ(first->starts, 1);
  EXPECT_EQ(first->frames, 1);
  EXPECT_EQ(w.scene->ComponentCount(), 1u);
}

// P carries no component of its own; the routines belong to its child and grandchild. They must
// stop inside Destroy, before any frame removes the objects.
TEST(CoreLifecycle, DestroyingAnObjectEndsTheRoutinesOfItsWholeSubtreeAtOnce) {
  Log log;
  World w([&](Scene& s) {
    auto& p = s.CreateObject("P");
    auto& c = s.CreateObject("C", &p);
    c.Add<Probe>(&log, "c");
    s.CreateObject("G", &c).Add<Probe>(&log, "g");
    s.CreateObject("Other").Add<Probe>(&log, "other");
  });
  w.Frame();
  int cTicks = 0, gTicks = 0;
  // The counters are locals because the probes are freed by the next frame, when the test still
  // needs the numbers.
  w.P("C").StartRoutine(w.P("C").Count(&cTicks));
  w.P("G").StartRoutine(w.P("G").Count(&gTicks));
  w.P("Other").StartRoutine(w.P("Other").Loop());
  log.clear();
  w.scene->Destroy(w.Obj("P"));
  EXPECT_EQ(log, (Log{"c:disable", "g:disable"}));
  EXPECT_EQ(w.scene->Routines().RunningCount(), 1u);  // only Other's
  EXPECT_EQ(w.scene->Find("P"), nullptr);
  w.Frame();
  // Still 1, the step run at the start: no tick came after Destroy. Other went on and has 1 + 1 =
  // 2.
  EXPECT_EQ(cTicks, 1);
  EXPECT_EQ(gTicks, 1);
  EXPECT_EQ(w.P("Other").ticks, 2);
  EXPECT_EQ(w.scene->Find("G"), nullptr);
  EXPECT_EQ(w.scene->Objects().size(), 1u);
}

// Ending routines cannot be left to what happens once the scene is live: both probes here start
// one in the builder and are destroyed or switched off before it returns.
TEST(CoreLifecycle, SwitchingOffBeforeTheSceneIsLiveStillEndsRoutines) {
  Probe* child = nullptr;
  Probe* hidden = nullptr;
  World w([&](Scene& s) {
    // A builder may call into a component that starts a routine before the scene goes live.
    auto& doomed = s.CreateObject("Doomed");
    child = &s.CreateObject("Child", &doomed).Add<Probe>(nullptr, "child");
    child->StartRoutine(child->Loop());
    s.Destroy(doomed);
    auto& off = s.CreateObject("Off");
    hidden = &off.Add<Probe>(nullptr, "hidden");
    hidden->StartRoutine(hidden->Loop());
    off.SetActive(false);
  });
  w.Frame();
  w.Frame();
  EXPECT_EQ(hidden->ticks, 1);  // only the first step, run when it was started
  EXPECT_EQ(w.scene->Routines().RunningCount(), 0u);
  EXPECT_EQ(w.scene->Find("Child"), nullptr);
}

// Objects built in a batch hear nothing until the batch ends, then get create and enable in tree
// order, parent first. They take no part in the frame that made them: their starts and first
// frames come in the next one.
TEST(CoreLifecycle, BatchInstantiatedTreeHearsOnCreateOnceWiredAndStartsNextFrame) {
  Log log;
  World w([&](Scene& s) {
    s.CreateObject("Spawner").Add<Probe>(&log, "spawner").onFrame = [&log](Probe& self) {
      if (self.frames != 2) return;
      Scene& scene = self.GetScene();
      // Declared before the objects and destroyed when the lambda returns, so every assignment
      // below is made before any OnCreate runs.
      Scene::BuildBatch batch(scene);
      auto& root = scene.CreateObject("Root");
      // Set after Add has returned. Without the batch, OnCreate would already have run and seen an
      // empty note.
      root.Add<Probe>(&log, "root").note = "wired";
      auto& leaf = scene.CreateObject("Leaf", &root);
      auto& lp = leaf.Add<Probe>(&log, "leaf");
      lp.note = "wired";
      auto& off = leaf.Add<Probe>(&log, "off");
      off.SetEnabled(false);  // added disabled: no enable, no start
    };
  });
  w.Frame();
  log.clear();
  w.Frame();
  EXPECT_EQ(log, (Log{"spawner:frame", "root:create", "root:enable", "leaf:create", "leaf:enable",
                      "off:create"}));
  EXPECT_EQ(w.P("Root").seenInCreate, "wired");
  EXPECT_EQ(w.P("Leaf").seenInCreate, "wired");
  log.clear();
  w.Frame();
  EXPECT_EQ(log, (Log{"root:start", "leaf:start", "spawner:frame", "root:frame", "leaf:frame"}));

  Probe* off = nullptr;
  for (auto& c : w.Obj("Leaf").Components())
    if (static_cast<Probe*>(c.get())->name == "off") off = static_cast<Probe*>(c.get());
  ASSERT_NE(off, nullptr);
  // The first enable ever for this probe. Its own log entry is cleared below, leaving the late
  // start to be checked.
  off->SetEnabled(true);
  log.clear();
  w.Frame();
  EXPECT_EQ(log, (Log{"off:start", "spawner:frame", "root:frame", "leaf:frame", "off:frame"}));
}

TEST(CoreLifecycle, OnStartRunsOnceAndOnlyWhileEnabledAndActive) {
  Log log;
  World w([&](Scene& s) {
    s.CreateObject("A").Add<Probe>(&log, "a");
    s.CreateObject("B").Add<Probe>(&log, "b");
  });
  Probe& a = w.P("A");
  Probe& b = w.P("B");
  // Toggled before its first frame: still one start.
  a.SetEnabled(false);
  a.SetEnabled(true);
  // Switching the object instead of the component must not bring a second start either.
  w.Obj("A").SetActive(false);
  w.Obj("A").SetActive(true);
  // Off when the starts run: none yet.
  b.SetEnabled(false);
  w.Frame();
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 0);
  EXPECT_EQ(b.frames, 0);
  b.SetEnabled(true);
  w.Obj("B").SetActive(false);
  // Enabled, but on an inactive object: both conditions have to hold before a start is due.
  w.Frame();
  EXPECT_EQ(b.starts, 0);
  w.Obj("B").SetActive(true);
  w.Frame();
  b.SetEnabled(false);
  b.SetEnabled(true);
  w.Frame();
  EXPECT_EQ(b.starts, 1);
  // Of four frames, b is off in the first and its object in the second. The third gives start and
  // frame, the fourth a frame only, so 2 frames and 1 start.
  EXPECT_EQ(b.frames, 2);
  EXPECT_EQ(a.starts, 1);
  // OnStart comes after OnEnable and before the first frame.
  auto pos = [&](const std::string& s) {
    // First position in a log that this test never clears, so the enable from loading counts.
    return std::find(log.begin(), log.end(), s) - log.begin();
  };
  EXPECT_LT(pos("b:enable"), pos("b:start"));
  EXPECT_LT(pos("b:start"), pos("b:frame"));
}

// x1 destroys its object from inside its own frame hook. x2 and xc come later in the same frame
// and get a disable in place of their frame, while y, on another object, still runs.
TEST(CoreLifecycle, DestroyingItsOwnObjectInOnFrameStopsTheRestOfThatObject) {
  Log log;
  World w([&](Scene& s) {
    auto& x = s.CreateObject("X");
    x.Add<Probe>(&log, "x1").onFrame = [](Probe& self) {
      if (self.frames == 2) self.GetScene().Destroy(self.GetObject());
    };
    x.Add<Probe>(&log, "x2");
    s.CreateObject("XC", &x).Add<Probe>(&log, "xc");
    s.CreateObject("Y").Add<Probe>(&log, "y");
  });
  w.Frame();
  log.clear();
  w.Frame();
  EXPECT_EQ(log, (Log{"x1:frame", "x1:disable", "x2:disable", "xc:disable", "y:frame"}));
  // By the end of the frame X and XC are gone from the scene, leaving only Y.
  EXPECT_EQ(w.scene->Objects().size(), 1u);
  EXPECT_EQ(w.scene->ComponentCount(), 1u);
  log.clear();
  w.Frame();
  EXPECT_EQ(log, (Log{"y:frame"}));
}

// Replacing a scene disables what is on, and here the panel's handler answers by switching on a
// hidden object and adding 64 more. None of them may be enabled, as nothing would switch them off
// again.
TEST(CoreLifecycle, DiscardingTheSceneLeavesEveryComponentOffEvenIfAHandlerSwitchesThingsOn) {
  Log log;
  Engine engine;
  engine.Scenes().Register(0, "a", [&](SceneBuild& sb) {
    sb.AddSlice([&](Scene& s) {
      auto& hidden = s.CreateObject("Hidden");
      hidden.Add<Probe>(&log, "hidden");
      hidden.SetActive(false);
      // A panel that shows another when it goes away, and leaves markers behind.
      s.CreateObject("Panel").Add<Probe>(&log, "panel").onDisable = [&hidden, &log](Probe& self) {
        hidden.SetActive(true);
        // Adds objects to the scene while it is being torn down.
        for (int i = 0; i < 64; ++i) self.GetScene().CreateObject("m").Add<Probe>(&log, "m");
      };
    });
  });
  engine.Scenes().Register(
      1, "b", [](SceneBuild& sb) { sb.AddSlice([](Scene& s) { s.CreateObject("n"); }); });
  engine.Scenes().LoadScene(0);
  engine.Frame(1.0f / 60.0f);
  log.clear();
  engine.Scenes().LoadScene(1);
  int enables = 0, disables = 0;
  for (const auto& l : log) {
    // ends_with gives a bool, which adds 1 for a match and 0 otherwise.
    enables += l.ends_with(":enable");
    disables += l.ends_with(":disable");
  }
  EXPECT_EQ(disables, 1);  // the panel
  EXPECT_EQ(enables, 0);   // nothing comes on in a scene being thrown away
  EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 1);
}
