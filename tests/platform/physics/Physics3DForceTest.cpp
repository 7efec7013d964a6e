#include "Physics3DFixture.h"

using namespace dh;

class Physics3DForce : public Physics3D {
 protected:
  // A 2 kg ball floating at `pos`, already taking part.
  RigidBody& Floating(glm::vec3 pos = {0, 0, 0}, float mass = 2.0f) {
    SceneObject& o = Ball("ball", pos, RigidBodyDef{.mass = mass, .useGravity = false});
    Step();
    return *o.Get<RigidBody>();
  }
};

// Force and Acceleration act during the next step only; Impulse and VelocityChange change
// the velocity at once. The mass divides Force and Impulse only.
TEST_F(Physics3DForce, ForceModesChangeTheVelocityAsTheyShould) {
  struct Case {
    ForceMode mode;
    float atOnce;     // x velocity right after the call
    float afterStep;  // and after one and two steps
  };
  const float dt = 0.02f;
  for (auto [mode, atOnce, afterStep] :
       {Case{ForceMode::Force, 0.0f, 10.0f / 2.0f * dt},
        Case{ForceMode::Acceleration, 0.0f, 10.0f * dt}, Case{ForceMode::Impulse, 5.0f, 5.0f},
        Case{ForceMode::VelocityChange, 10.0f, 10.0f}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Reset();
    RigidBody& rb = Floating();
    rb.AddForce({10, 0, 0}, mode);
    EXPECT_NEAR(rb.Velocity().x, atOnce, 1e-5f);
    Step();
    EXPECT_NEAR(rb.Velocity().x, afterStep, 1e-4f);
    Step();
    EXPECT_NEAR(rb.Velocity().x, afterStep, 1e-4f) << "applied once, not every step";
  }
}

// The push points from the centre to the body's centre of mass and falls linearly from the
// full force at the centre to nothing at the radius.
TEST_F(Physics3DForce, ExplosionForceFallsOffLinearlyToTheRadius) {
  struct Case {
    glm::vec3 body;
    float upwardsModifier;
    glm::vec3 velocity;
  };
  const glm::vec3 centre{1, 2, 3};
  const float force = 100.0f, radius = 4.0f;
  for (auto [body, up, velocity] : {
           Case{{2, 0, 0}, 0.0f, {50, 0, 0}},  // half the force at half the radius
           Case{{0, 0, -1}, 0.0f, {0, 0, -75}}, Case{{0, 3, 0}, 0.0f, {0, 25, 0}},
           Case{{4, 0, 0}, 0.0f, {0, 0, 0}},    // nothing at the radius
           Case{{0, -6, 0}, 0.0f, {0, 0, 0}},   // nor beyond it
           Case{{0, 0, 0}, 0.0f, {0, 100, 0}},  // at the centre: straight up, full force
           Case{{2, 0, 0}, 2.0f, glm::vec3(50, 50, 0) / std::sqrt(2.0f)},  // lifted
       }) {
    SCOPED_TRACE(testing::Message() << body.x << "," << body.y << "," << body.z << " up " << up);
    Reset();
    RigidBody& rb = Floating(centre + body, 1.0f);
    rb.AddExplosionForce(force, centre, radius, up, ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().x, velocity.x, 1e-3f);
    EXPECT_NEAR(rb.Velocity().y, velocity.y, 1e-3f);
    EXPECT_NEAR(rb.Velocity().z, velocity.z, 1e-3f);
  }
}

// In continuous-force mode the blast acts during one step, scaled by the mass.
TEST_F(Physics3DForce, ExplosionInForceModeActsDuringTheNextStep) {
  RigidBody& rb = Floating({2, 0, 0}, 2.0f);
  rb.AddExplosionForce(700.0f, {0, 0, 0}, 4.0f);
  EXPECT_EQ(rb.Velocity().x, 0.0f);
  Step();
  EXPECT_NEAR(rb.Velocity().x, 350.0f / 2.0f * 0.02f, 1e-3f);
}

// Kinematic bodies are moved only by their transforms and MovePosition.
TEST_F(Physics3DForce, KinematicBodiesIgnoreForces) {
  SceneObject& o = Ball("k", {0, 0, 0}, RigidBodyDef{.isKinematic = true});
  RigidBody& rb = *o.Get<RigidBody>();
  Step();
  rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  rb.AddExplosionForce(100.0f, {0, -1, 0}, 5.0f, 0.0f, ForceMode::Impulse);
  Run(0.5f);
  EXPECT_EQ(o.GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_FALSE(rb.IsSleeping());
}

// A resting body falls asleep; a push wakes it, Sleep puts it back.
TEST_F(Physics3DForce, RestingBodiesSleepAndForcesWakeThem) {
  Ground();
  SceneObject& box = Make("box", {0, 0.5f, 0});
  RigidBody& rb = box.Add<RigidBody>();
  box.Add<BoxCollider>();
  Step();
  EXPECT_FALSE(rb.IsSleeping());
  Run(4.0f);
  ASSERT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 0, 50}, ForceMode::Impulse);
  EXPECT_FALSE(rb.IsSleeping());
  Step();
  EXPECT_GT(box.GetTransform().Position().z, 0.0f);
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
}

// Switching a body to kinematic freezes it where it is; back to dynamic it falls from rest.
TEST_F(Physics3DForce, KinematicSwitchHoldsAndReleasesTheBody) {
  SceneObject& ball = Ball("ball", {0, 10, 0});
  RigidBody& rb = *ball.Get<RigidBody>();
  Run(0.5f);
  rb.SetKinematic(true);
  Step();
  const float held = ball.GetTransform().Position().y;
  Run(0.5f);
  EXPECT_EQ(ball.GetTransform().Position().y, held);
  rb.SetKinematic(false);
  Step();
  EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-3f);
}
