#include <functional>

#include "Physics3DFixture.h"

using namespace dh;

namespace {
enum class Kind { Static, Kinematic, Dynamic };
}

class Physics3DTrigger : public Physics3D {
 protected:
  // A 1 m cube collider, solid or trigger, with or without a body of the given kind.
  SceneObject& Cube(const std::string& name, glm::vec3 pos, Kind kind, bool trigger) {
    SceneObject& o = Make(name, pos);
    if (kind != Kind::Static)
      o.Add<RigidBody>(RigidBodyDef{.isKinematic = kind == Kind::Kinematic, .useGravity = false});
    o.Add<BoxCollider>(BoxColliderDef{.isTrigger = trigger});
    return o;
  }
};

// A volume and a mover placed by their transforms: out, in, staying in, out, in again.
TEST_F(Physics3DTrigger, EnterExitAndReenterWheneverOneSideHasABody) {
  struct Case {
    const char* what;
    Kind volume;
    bool volumeIsTrigger;
    Kind mover;
    bool moverIsTrigger;
    bool fires;
  };
  for (const Case& c : {
           Case{"kinematic body into a static trigger", Kind::Static, true, Kind::Kinematic, false,
                true},
           Case{"dynamic body into a static trigger", Kind::Static, true, Kind::Dynamic, false,
                true},
           Case{"static collider into a static trigger", Kind::Static, true, Kind::Static, false,
                false},
           Case{"static collider into a kinematic trigger", Kind::Kinematic, true, Kind::Static,
                false, true},
           Case{"kinematic trigger into a static trigger", Kind::Static, true, Kind::Kinematic,
                true, true},
           Case{"kinematic body into a dynamic body's trigger", Kind::Dynamic, true,
                Kind::Kinematic, false, true},
       }) {
    SCOPED_TRACE(c.what);
    Reset();
    SceneObject& volume = Cube("volume", {0, 0, 0}, c.volume, c.volumeIsTrigger);
    SceneObject& mover = Cube("mover", {-5, 0, 0}, c.mover, c.moverIsTrigger);
    Heard3D& v = Ears(volume);
    Heard3D& m = Ears(mover);
    const int yes = c.fires ? 1 : 0;

    Step(2);
    EXPECT_EQ(v.Count("enter mover"), 0);
    mover.GetTransform().SetPosition({0.3f, 0, 0});
    Step();
    EXPECT_EQ(v.Count("enter mover"), yes);
    EXPECT_EQ(m.Count("enter volume"), yes);
    Step(5);
    EXPECT_EQ(v.Count("enter mover"), yes) << "a stay is not a new entry";
    mover.GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(v.Count("exit mover"), yes);
    EXPECT_EQ(m.Count("exit volume"), yes);
    mover.GetTransform().SetPosition({-0.3f, 0, 0});
    Step();
    EXPECT_EQ(v.Count("enter mover"), 2 * yes);
    EXPECT_EQ(m.Count("enter volume"), 2 * yes);
    EXPECT_EQ(v.Count("exit mover"), yes);
  }
}

// However a collider stops taking part inside a volume, neither side hears an exit; when it
// takes part again there, both hear a new entry. Switching off and on between two steps
// counts too.
TEST_F(Physics3DTrigger, LeavingTheWorldInsideSendsNoExitAndComingBackEntersAgain) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& mover, bool on)> set;
  };
  const Case cases[] = {
      {"object switched off", [](SceneObject& o, bool on) { o.SetActive(on); }},
      {"collider disabled", [](SceneObject& o, bool on) { o.Get<BoxCollider>()->SetEnabled(on); }},
      {"body disabled", [](SceneObject& o, bool on) { o.Get<RigidBody>()->SetEnabled(on); }},
      {"collision detection off",
       [](SceneObject& o, bool on) { o.Get<RigidBody>()->SetDetectCollisions(on); }},
      {"volume switched off",
       [](SceneObject& o, bool on) { o.GetScene().Find("volume")->SetActive(on); }},
  };
  for (const Case& c : cases) {
    for (bool sameFrame : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sameFrame ? ", back on before the next step" : ""));
      Reset();
      SceneObject& volume = Cube("volume", {0, 0, 0}, Kind::Static, true);
      SceneObject& mover = Cube("mover", {0.2f, 0, 0}, Kind::Kinematic, false);
      Heard3D& v = Ears(volume);
      Heard3D& m = Ears(mover);
      Step(2);
      ASSERT_EQ(v.Count("enter mover"), 1);

      c.set(mover, false);
      if (!sameFrame) Step(3);
      EXPECT_EQ(v.Count("exit mover"), 0);
      EXPECT_EQ(m.Count("exit volume"), 0);
      c.set(mover, true);
      Step(2);
      EXPECT_EQ(v.Count("exit mover"), 0);
      EXPECT_EQ(m.Count("exit volume"), 0);
      EXPECT_EQ(v.Count("enter mover"), 2);
      EXPECT_EQ(m.Count("enter volume"), 2);
    }
  }
}

// A handler that switches the other object off stops the event there: later components of
// its own object and the other object hear nothing.
TEST_F(Physics3DTrigger, HandlerSwitchingTheOtherOffStopsTheDelivery) {
  struct SwitchesOtherOff : Component {
    void OnTriggerEnter(Collider& other) override { other.GetObject().SetActive(false); }
  };
  SceneObject& volume = Cube("volume", {0, 0, 0}, Kind::Static, true);
  volume.Add<SwitchesOtherOff>();
  Heard3D& v = Ears(volume);
  SceneObject& mover = Cube("mover", {-5, 0, 0}, Kind::Kinematic, false);
  Heard3D& m = Ears(mover);
  Step();
  mover.GetTransform().SetPosition({0, 0, 0});
  Step();
  EXPECT_FALSE(mover.ActiveSelf());
  EXPECT_EQ(v.Count("enter mover"), 0);
  EXPECT_EQ(m.Count("enter volume"), 0);
  mover.SetActive(true);
  Step();
  EXPECT_FALSE(mover.ActiveSelf()) << "switched on inside, it entered again";
}

// MovePosition carries a kinematic body through a thin volume in small steps: it enters and
// leaves once, and its transform follows the body after each step, not before.
TEST_F(Physics3DTrigger, KinematicBodyMovedByMovePositionPassesThroughAVolume) {
  SceneObject& gate = Make("gate", {0, 0, 0});
  gate.Add<BoxCollider>(BoxColliderDef{.size = {0.2f, 2, 2}, .isTrigger = true});
  Heard3D& g = Ears(gate);
  SceneObject& runner = Make("runner", {-2, 0, 0});
  auto& rb = runner.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
  runner.Add<SphereCollider>(SphereColliderDef{.radius = 0.25f});
  Step();

  const float stepLength = 0.1f;  // 5 m/s
  int insideSteps = 0;
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 target = rb.Position() + glm::vec3(stepLength, 0, 0);
    rb.MovePosition(target);
    EXPECT_NEAR(runner.GetTransform().Position().x, target.x - stepLength, 1e-4f)
        << "moved before the step";
    Step();
    EXPECT_NEAR(runner.GetTransform().Position().x, target.x, 1e-4f);
    if (g.Count("enter runner") == 1 && g.Count("exit runner") == 0) ++insideSteps;
  }
  EXPECT_EQ(g.Count("enter runner"), 1);
  EXPECT_EQ(g.Count("exit runner"), 1);
  // Overlapping for |x| < 0.35: seven of the 0.1 m steps.
  EXPECT_GE(insideSteps, 6);
  EXPECT_LE(insideSteps, 8);
  EXPECT_NEAR(rb.Velocity().x, 5.0f, 0.01f) << "a kinematic body's velocity follows its moves";
}

// Layers the scene keeps apart neither trigger nor touch; others still do.
TEST_F(Physics3DTrigger, LayerMatrixKeepsIgnoredLayersApart) {
  World().IgnoreLayerCollision(3, 4);
  EXPECT_FALSE(World().LayersCollide(4, 3));
  EXPECT_TRUE(World().LayersCollide(3, 3));
  SceneObject& volume = Cube("volume", {0, 0, 0}, Kind::Static, true);
  volume.SetLayer(3);
  Heard3D& v = Ears(volume);
  SceneObject& apart = Cube("apart", {0.2f, 0, 0}, Kind::Kinematic, false);
  apart.SetLayer(4);
  SceneObject& together = Cube("together", {-0.2f, 0, 0}, Kind::Kinematic, false);
  together.SetLayer(5);
  Step(2);
  EXPECT_EQ(v.Count("enter apart"), 0);
  EXPECT_EQ(v.Count("enter together"), 1);

  // Moving to an ignored layer while inside ends the touch.
  together.SetLayer(4);
  Step();
  EXPECT_EQ(v.Count("exit together"), 1);
  // The scene may bring layers together again later.
  World().SetLayerCollision(3, 4, true);
  Step();
  EXPECT_EQ(v.Count("enter apart"), 1);
  EXPECT_EQ(v.Count("enter together"), 2);
}

// The library reports shapes a hair apart as contacts too; only an actual overlap enters.
TEST_F(Physics3DTrigger, AShapeJustOutsideDoesNotEnter) {
  SceneObject& volume = Cube("volume", {0, 0, 0}, Kind::Static, true);
  Heard3D& v = Ears(volume);
  SceneObject& hover = Make("hover", {0, 1.01f, 0});
  hover.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
  hover.Add<SphereCollider>(SphereColliderDef{.radius = 0.5f});
  Step(3);
  EXPECT_EQ(v.Count("enter hover"), 0);
  hover.GetTransform().SetPosition({0, 0.99f, 0});
  Step();
  EXPECT_EQ(v.Count("enter hover"), 1);
}

// A body that falls asleep inside a volume stays inside: no exit, no second entry.
TEST_F(Physics3DTrigger, SleepingInsideAVolumeIsStillInside) {
  Make("ground", {0, -0.5f, 0}).Add<BoxCollider>(BoxColliderDef{.size = {20, 1, 20}});
  SceneObject& volume = Make("volume", {0, 1, 0});
  volume.Add<BoxCollider>(BoxColliderDef{.size = {3, 2, 3}, .isTrigger = true});
  Heard3D& v = Ears(volume);
  SceneObject& box = Make("box", {0, 0.5f, 0});
  RigidBody& rb = box.Add<RigidBody>();
  box.Add<BoxCollider>();
  Run(4.0f);
  ASSERT_TRUE(rb.IsSleeping());
  Run(1.0f);
  rb.WakeUp();
  Run(1.0f);
  EXPECT_EQ(v.Count("enter box"), 1);
  EXPECT_EQ(v.Count("exit box"), 0);
}

// No pair is kept for a touch that no component on either side could hear; a listener added
// while the two already overlap hears the entry at the next step, on whichever side it is
// added: the trigger's object, the mover's, or the object of the body a collider is part of.
TEST_F(Physics3DTrigger, AListenerAddedDuringAnOverlapHearsItsEntry) {
  enum class Side { Volume, Mover, MoverBody };
  struct Case {
    const char* what;
    Kind volume;
    Side listener;
  };
  for (const Case& c : {
           Case{"on a static trigger", Kind::Static, Side::Volume},
           Case{"on a kinematic trigger", Kind::Kinematic, Side::Volume},
           Case{"on the mover", Kind::Static, Side::Mover},
           Case{"on the mover's body, its collider on a child", Kind::Static, Side::MoverBody},
       }) {
    SCOPED_TRACE(c.what);
    Reset();
    SceneObject& volume = Cube("volume", {0, 0, 0}, c.volume, true);
    SceneObject& mover = Make("mover", {0.3f, 0, 0});
    mover.Add<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
    SceneObject& part = Make("part", {0.3f, 0, 0}, &mover);
    part.Add<BoxCollider>(BoxColliderDef{});
    Step(3);  // overlapping, unheard
    SceneObject& ears = c.listener == Side::Volume  ? volume
                        : c.listener == Side::Mover ? part
                                                    : mover;
    Heard3D& h = Ears(ears);
    Step();
    EXPECT_EQ(h.Count(c.listener == Side::Volume ? "enter part" : "enter volume"), 1);
    Step(3);
    EXPECT_EQ(h.log.size(), 1u) << "a stay is not a new entry";
    part.GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(h.Count(c.listener == Side::Volume ? "exit part" : "exit volume"), 1);
  }
}
