#include "Physics3DFixture.h"

using namespace dh;

// When a body at rest falls asleep: after its sleep delay below its sleep speeds, and not
// before; a sleeping body is woken only by what can move it.
class Physics3DSleep : public Physics3D {
 protected:
  // A box resting on a static plane at y = 0.
  SceneObject& Resting(const std::string& name, RigidBodyDef def = {},
                       glm::vec3 at = {0, 0.5f, 0}) {
    SceneObject& box = Make(name, at);
    box.Add<RigidBody>(def);
    box.Add<BoxCollider>();
    return box;
  }
  // Steps until the body (in the world after the first step) sleeps; the seconds it took,
  // or the limit.
  float SecondsToSleep(const RigidBody& rb, float limit = 6.0f) {
    Step();
    float t = 0.02f;
    while (!rb.IsSleeping() && t < limit) {
      Step();
      t += 0.02f;
    }
    return t;
  }
};

TEST_F(Physics3DSleep, TheSleepDelayIsHowLongARestingBodyStaysAwake) {
  struct Case {
    float delaySec;
    float atLeast, atMost;
  };
  for (auto [delay, atLeast, atMost] :
       {Case{2.0f, 1.9f, 2.6f}, Case{1.0f, 0.9f, 1.6f}, Case{0.3f, 0.25f, 0.9f}}) {
    SCOPED_TRACE(delay);
    Reset();
    Make("ground", {0, 0, 0}).Add<PlaneCollider>();
    SceneObject& box = Resting("box", RigidBodyDef{.sleepDelaySec = delay}, {0, 0.48f, 0});
    const float t = SecondsToSleep(*box.Get<RigidBody>());
    EXPECT_GE(t, atLeast);
    EXPECT_LE(t, atMost);
  }
}

// A body spinning slowly in place stays awake under the default sleep speeds, and sleeps
// under looser ones.
TEST_F(Physics3DSleep, ABodyTurningBelowItsSleepSpeedSleeps) {
  for (float angular : {1.0f, 3.0f}) {
    SCOPED_TRACE(angular);
    Reset();
    SceneObject& top = Make("top", {0, 5, 0});
    RigidBody& rb = top.Add<RigidBody>(RigidBodyDef{.useGravity = false,
                                                    .angularDrag = 0.0f,
                                                    .sleepAngularSpeed = angular,
                                                    .sleepDelaySec = 0.5f});
    top.Add<SphereCollider>();
    Step();
    rb.SetAngularVelocity({0, 2.0f, 0});
    ASSERT_FALSE(rb.IsSleeping());
    const bool sleeps = SecondsToSleep(rb, 2.0f) < 2.0f;
    EXPECT_EQ(sleeps, angular > 2.0f);
  }
}

// A new layer filters a sleeping body anew without waking it; only a touch the new layer
// refuses wakes both sides, since either may have lost its support.
TEST_F(Physics3DSleep, ANewLayerWakesOnlyWhatItPartsFromItsSupport) {
  World().IgnoreLayerCollision(3, 4);
  Make("ground", {0, 0, 0}).Add<PlaneCollider>();
  // Two stacks of a box on a crate: the top box or the crate below will change layer.
  SceneObject& crateA = Resting("crateA", RigidBodyDef{.mass = 20});
  SceneObject& boxA = Resting("boxA", {}, {0, 1.5f, 0});
  SceneObject& crateB = Resting("crateB", RigidBodyDef{.mass = 20}, {10, 0.5f, 0});
  SceneObject& boxB = Resting("boxB", {}, {10, 1.5f, 0});
  SceneObject& aside = Resting("aside", {}, {5, 0.5f, 0});
  crateA.SetLayer(3);
  boxB.SetLayer(4);
  Run(4.0f);
  for (SceneObject* o : {&crateA, &boxA, &crateB, &boxB, &aside})
    ASSERT_TRUE(o->Get<RigidBody>()->IsSleeping()) << o->Name();

  aside.SetLayer(4);  // nothing it touches ignores layer 4
  Step();
  EXPECT_TRUE(aside.Get<RigidBody>()->IsSleeping()) << "filtered anew, still asleep";

  boxA.SetLayer(4);    // the crate under it is on layer 3
  crateB.SetLayer(3);  // the box on it is on layer 4
  Step();
  EXPECT_FALSE(boxA.Get<RigidBody>()->IsSleeping());
  EXPECT_FALSE(boxB.Get<RigidBody>()->IsSleeping());
  Run(1.0f);
  EXPECT_NEAR(boxA.GetTransform().Position().y, 0.5f, 0.05f) << "fell through to the ground";
  EXPECT_NEAR(boxB.GetTransform().Position().y, 0.5f, 0.05f) << "fell through to the ground";
}

// The ground following the car slides along itself and stays the same plane: what sleeps on
// it sleeps on; lifted, it wakes them.
TEST_F(Physics3DSleep, APlaneSlidAlongItselfWakesNothing) {
  SceneObject& ground = Make("ground", {0, 0, 0});
  ground.Add<PlaneCollider>();
  RigidBody& rb = *Resting("box").Get<RigidBody>();
  Run(4.0f);
  ASSERT_TRUE(rb.IsSleeping());
  ground.GetTransform().SetPosition({30, 0, 12});
  Step();
  EXPECT_TRUE(rb.IsSleeping());
  ground.GetTransform().SetPosition({30, 0.3f, 12});
  Step();
  EXPECT_FALSE(rb.IsSleeping());
}
